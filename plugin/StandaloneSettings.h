#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The Standalone app's own settings: its built-in sound (on or off, and its
    volume) and the tempo it plays at where no host gives one. Kept in a
    small properties file of the user's; a missing or damaged file gives the
    defaults and is never a reason to fail. Every change is written at once
    (JUCE writes the file through a temporary file). Message thread. */
class StandaloneSettings
{
public:
    static constexpr double minTempo = 40.0;
    static constexpr double maxTempo = 240.0;
    static constexpr double defaultTempo = 120.0;
    static constexpr float defaultVolume = 0.8f;

    explicit StandaloneSettings (const juce::File& file);

    /** "Vantor Chords/standalone.settings" in the user's configuration
        folder ($XDG_CONFIG_HOME, else ~/.config on Linux), beside the
        user's progressions. */
    static juce::File defaultFile();

    bool soundOn() const;
    float volume() const; // 0 to 1
    double tempo() const; // minTempo to maxTempo

    void setSoundOn (bool on);
    void setVolume (float volume);
    void setTempo (double bpm);

private:
    void save();
    static juce::PropertiesFile::Options fileOptions();

    juce::PropertiesFile properties;

    JUCE_DECLARE_NON_COPYABLE (StandaloneSettings)
};
