#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Paints the stock JUCE widgets of the editor in the Theme palette.

    Holds no state: animated widgets publish their current values as
    component properties (LnfProps) and every paint reads them back. A
    missing number reads as 0, except "enabled", which follows isEnabled().

    Every font resolves to the embedded Inter (EmbeddedTypeface), whatever
    family it names, so that JUCE's own widgets draw in it too. */
class ChordLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ChordLookAndFeel();

    /** Makes this the default look-and-feel, the one JUCE asks for the typeface
        of every font not made from one (stock widgets, tooltips, Font::boldened()),
        and forgets the typefaces resolved before. Message thread. */
    void makeDefault();

    /** The embedded face for any font, except the one JUCE asks for as the
        fallback of characters a face lacks, which stays the system's. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    /** A soft halo along a path: three wide, faint strokes meant to sit under
        the caller's own stroke of the given thickness. */
    static void drawGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float intensity, float thickness);

    /** Opacity factor for an "enabled" value: 0.4 + 0.6 x min (1, enabled),
        0.4 below 0, so a disabled widget stays visible at 40 %. */
    static float enabledFactor (double enabled);

    /** The colour with its alpha multiplied by an enabled factor, rounded and capped at 255. */
    static juce::Colour fade (juce::Colour colour, float factor);

    /** A numeric property of a component; 0 when missing, except "enabled",
        which then follows the component's enablement. */
    static double property (const juce::Component& c, const juce::Identifier& id);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordLookAndFeel)
};
