/*
 * Keeps the last chosen editor size as text in a properties file, clamping it both when written
 * and when read, so a value edited by hand still comes back within the limits.
 */
#include "plugin/EditorSizeSettings.h"

#include "plugin/UserLibraryFile.h"

namespace
{
const char* const sizeKey = "editorSize";

juce::PropertiesFile::Options fileOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = -1; // saved by the setter, not on a timer
    return options;
}
} // namespace

EditorSizeSettings::EditorSizeSettings (const juce::File& file) : properties (file, fileOptions())
{
}

juce::File EditorSizeSettings::defaultFile()
{
    return cb::UserLibraryFile::defaultFile().getSiblingFile ("editor.settings");
}

int EditorSizeSettings::clampPercent (int percent)
{
    return juce::jlimit (minPercent, maxPercent, percent);
}

int EditorSizeSettings::lastPercent() const
{
    const auto text = properties.getValue (sizeKey).trim();
    // Four digits at most keep getIntValue() from overflowing. Text such as "-80" or "120%" gives
    // the default, while a short number out of range is clamped: "50" gives 75 and "9999" gives
    // 200.
    if (text.isEmpty() || ! text.containsOnly ("0123456789") || text.length() > 4)
        return defaultPercent;
    return clampPercent (text.getIntValue());
}

void EditorSizeSettings::setLastPercent (int percent)
{
    properties.setValue (sizeKey, clampPercent (percent));
    // A folder that cannot be made or written leaves the value in memory.
    properties.getFile().getParentDirectory().createDirectory();
    properties.saveIfNeeded();
}
