#include "plugin/StandaloneSettings.h"

#include "plugin/UserLibraryFile.h"

#include <cmath>

namespace
{
const char* const soundKey = "sound";
const char* const volumeKey = "volume";
const char* const tempoKey = "tempo";

double finiteOr (double value, double fallback)
{
    return std::isfinite (value) ? value : fallback;
}

/** A stored number, or the fallback when the value is missing or not a number. */
double storedNumber (const juce::PropertiesFile& properties, const char* key, double fallback)
{
    const auto text = properties.getValue (key).trim();
    if (text.isEmpty() || ! text.containsOnly ("0123456789.-+eE"))
        return fallback;
    return finiteOr (text.getDoubleValue(), fallback);
}
} // namespace

StandaloneSettings::StandaloneSettings (const juce::File& file) : properties (file, fileOptions())
{
}

juce::PropertiesFile::Options StandaloneSettings::fileOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = -1; // saved by each setter, not on a timer
    return options;
}

juce::File StandaloneSettings::defaultFile()
{
    // Beside the user's progressions, in the same folder.
    return cb::UserLibraryFile::defaultFile().getSiblingFile ("standalone.settings");
}

bool StandaloneSettings::soundOn() const
{
    return properties.getBoolValue (soundKey, true);
}

float StandaloneSettings::volume() const
{
    const auto stored = storedNumber (properties, volumeKey, defaultVolume);
    return (float) juce::jlimit (0.0, 1.0, stored);
}

double StandaloneSettings::tempo() const
{
    const auto stored = storedNumber (properties, tempoKey, defaultTempo);
    return juce::jlimit (minTempo, maxTempo, stored);
}

void StandaloneSettings::setSoundOn (bool on)
{
    properties.setValue (soundKey, on);
    save();
}

void StandaloneSettings::setVolume (float newVolume)
{
    properties.setValue (volumeKey, (double) juce::jlimit (0.0f, 1.0f, newVolume));
    save();
}

void StandaloneSettings::setTempo (double bpm)
{
    properties.setValue (tempoKey, juce::jlimit (minTempo, maxTempo, finiteOr (bpm, defaultTempo)));
    save();
}

void StandaloneSettings::save()
{
    // A folder that cannot be made or written leaves the values in memory.
    properties.getFile().getParentDirectory().createDirectory();
    properties.saveIfNeeded();
}
