#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The editor size last chosen on this computer, which new editors open at
    when their project has none of its own. Kept as a whole percentage in a
    small properties file of the user's; a missing or damaged file, or a
    value out of range, gives 100 % and is never a reason to fail. Message
    thread. */
class EditorSizeSettings
{
public:
    static constexpr int minPercent = 75;
    static constexpr int maxPercent = 200;
    static constexpr int defaultPercent = 100;

    explicit EditorSizeSettings (const juce::File& file = defaultFile());

    /** "Vantor Chords/editor.settings" in the user's configuration folder
        ($XDG_CONFIG_HOME, else ~/.config on Linux), beside the user's
        progressions. */
    static juce::File defaultFile();

    /** A percentage clamped to the sizes the editor offers. */
    static int clampPercent (int percent);

    int lastPercent() const;

    /** Written at once (JUCE writes the file through a temporary file);
        the same value again writes nothing. */
    void setLastPercent (int percent);

private:
    juce::PropertiesFile properties;

    JUCE_DECLARE_NON_COPYABLE (EditorSizeSettings)
};
