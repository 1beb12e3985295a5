#include "ui/theme/Theme.h"

#include "engine/Accidentals.h"

namespace
{
// Weight of a style name on the usual 100..900 scale; 400 for anything unnamed.
int weightOf (const juce::String& style)
{
    const auto has = [&style] (const char* word) { return style.containsIgnoreCase (word); };

    if (has ("thin") || has ("hairline"))
        return 100;
    if (has ("extralight") || has ("extra light") || has ("ultralight") || has ("ultra light"))
        return 200;
    if (has ("semibold") || has ("semi bold") || has ("demibold") || has ("demi bold"))
        return 600;
    if (has ("extrabold") || has ("extra bold") || has ("ultrabold") || has ("ultra bold") || has ("heavy"))
        return 800;
    if (has ("black"))
        return 900;
    if (has ("bold"))
        return 700;
    if (has ("medium"))
        return 500;
    if (has ("light"))
        return 300;
    return 400;
}

bool isUpright (const juce::String& style)
{
    for (auto* word : { "italic", "oblique", "condensed", "narrow", "expanded", "extended" })
        if (style.containsIgnoreCase (word))
            return false;
    return true;
}

// How far a face of weight `have` is from the wanted weight, in the order the
// CSS font-matching rules try them: heavier first for bold wishes, lighter
// first for light ones, and 400 and 500 before anything else for normal text.
int weightPenalty (int want, int have)
{
    if (have == want)
        return 0;
    if (want == 400 || want == 500)
    {
        if (have == 400 || have == 500)
            return 1;
        return have < want ? 1000 + (want - have) : 2000 + (have - want);
    }
    if (want > 500)
        return have > want ? have - want : 1000 + (want - have);
    return have < want ? want - have : 1000 + (have - want);
}

const juce::StringArray& familyStyles()
{
    static const juce::StringArray styles = juce::Font::findAllTypefaceStyles (Theme::uiFamily());
    return styles;
}
} // namespace

namespace Theme
{
juce::String uiFamily()
{
    static const juce::String family = []
    {
        const auto names = juce::Font::findAllTypefaceNames();
        if (names.contains ("SF Pro Text"))
            return juce::String ("SF Pro Text");
        if (names.contains ("Helvetica Neue"))
            return juce::String ("Helvetica Neue");

        // JUCE 7 names no system UI font; its default sans-serif stands in,
        // by the concrete family it resolves to so that styles can be looked up.
        const juce::Font sans (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);
        if (auto typeface = sans.getTypefacePtr(); typeface != nullptr && typeface->getName().isNotEmpty())
            return typeface->getName();
        return juce::Font::getDefaultSansSerifFontName();
    }();
    return family;
}

juce::String uiStyle (const juce::String& style)
{
    const auto& styles = familyStyles();
    for (const auto& s : styles)
        if (s.equalsIgnoreCase (style))
            return s;

    const auto want = weightOf (style);
    const juce::String* best = nullptr;
    auto bestPenalty = 0;
    for (const auto& s : styles)
    {
        if (! isUpright (s))
            continue;
        const auto penalty = weightPenalty (want, weightOf (s));
        if (best == nullptr || penalty < bestPenalty)
        {
            best = &s;
            bestPenalty = penalty;
        }
    }
    if (best != nullptr)
        return *best;
    return styles.isEmpty() ? style : styles[0];
}

juce::Font uiFont (float height, const juce::String& style, float kerning)
{
    return juce::Font (uiFamily(), uiStyle (style), height).withExtraKerningFactor (kerning);
}

juce::String pretty (const juce::String& s)
{
    return juce::String::fromUTF8 (cb::prettyAccidentals (s.toStdString()).c_str());
}

void drawPanel (juce::Graphics& g, juce::Rectangle<float> bounds, const juce::String& title)
{
    const juce::Rectangle<float> r (bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                                    juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                                    juce::jmax (0.0f, bounds.getHeight() - 1.0f));
    g.setColour (surface);
    g.fillRoundedRectangle (r, 8.0f);
    g.setColour (line);
    g.drawRoundedRectangle (r, 8.0f, 1.0f);

    if (title.isEmpty())
        return;
    g.setColour (dim);
    g.setFont (uiFont (10.5f, "Semibold", 0.14f));
    g.drawText (title, juce::Rectangle<float> (r.getX() + 16.0f, r.getY(), juce::jmax (0.0f, r.getWidth() - 32.0f), 36.0f),
                juce::Justification::centredLeft, false);
}
} // namespace Theme
