/*
 * Draws one row of the progression drawer, animates it and turns a click on it into preview, load,
 * rename or delete. The row owns no progression: entry points at one kept elsewhere and may be
 * null. refreshText() fills the two text lines, tickAnimations() compares the entry with the
 * drawer's loaded, previewed and highlighted ones and moves the fades, and paint() draws from
 * those values. The same geometry helpers serve the drawing and the hit tests for RENAME and
 * DELETE, so the labels react where they are drawn.
 */
#include "ui/library/LibraryDrawerRow.h"

#include "library/Strip.h"
#include "plugin/MidiExport.h"
#include "plugin/VantorChordsProcessor.h"
#include "ui/theme/ChordLookAndFeel.h"
#include "ui/theme/Theme.h"

namespace
{
constexpr float textLeft = 53.5f;    // where the texts start, right of the preview button
constexpr float genreWidth = 104.0f; // the genre tag's widest column

juce::String fromUtf8 (const std::string& s)
{
    return juce::String::fromUTF8 (s.c_str(), (int) s.size());
}
} // namespace

LibraryDrawer::Row::Row (LibraryDrawer& owner) : drawer (owner)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

// Only the texts are set here; the cross-fade advances later in tickAnimations(). The early return
// for a null entry also protects chordsText(), which dereferences it unchecked.
void LibraryDrawer::Row::refreshText (bool animate)
{
    if (entry == nullptr)
    {
        chordsLine.set ({}, animate);
        titleLine.set ({}, animate);
        return;
    }

    juce::StringArray numerals;
    for (const auto& chord : entry->chords)
        numerals.add (fromUtf8 (chord.roman));

    chordsLine.set (chordsText(), animate);
    titleLine.set (fromUtf8 (entry->name) + dot
                       + Theme::pretty (numerals.joinIntoString (juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x93")))),
                   animate);
}

// Needs a non-null entry. The entry is converted to a strip and its slots are named with the
// values that would hold after a load, not with the present ones.
juce::String LibraryDrawer::Row::chordsText() const
{
    // The strip's own card names, with the scale the load sets.
    const auto values = drawer.valuesAfterLoading (*entry);
    juce::StringArray names;
    for (const auto& slot : cb::toStrip (*entry).slots)
        names.add (cb::slotName (slot, values, false));
    return names.joinIntoString (dash);
}

// ---- mouse ------------------------------------------------------------------------------

void LibraryDrawer::Row::mouseMove (const juce::MouseEvent& e)
{
    // Only recorded here; the next tickAnimations() turns it into the button's hover fade.
    overButton = e.position.x < buttonWidth;
}

void LibraryDrawer::Row::mouseExit (const juce::MouseEvent&)
{
    overButton = false;
    // DELETE asks again after the mouse has left its row.
    if (entry != nullptr && drawer.userActions().isDeleteArmed (*entry))
    {
        drawer.userActions().disarmDelete (*entry);
        // The armed state is not an animated value, so the row asks for the repaint that turns
        // DELETE? back into DELETE.
        repaint();
    }
}

// Each area returns after its action, so one click does one thing, and loading is what remains. In
// a row 400 wide the button reaches to x = 49.5, RENAME covers 275.5 to 327.5 and DELETE 327.5 to
// 379.5. Built-in entries skip those two tests, so a click on their genre loads them.
void LibraryDrawer::Row::clicked (const juce::MouseEvent& e)
{
    if (entry == nullptr || ! getLocalBounds().contains (e.getPosition()))
        return;

    const auto& chosen = *entry;
    if (e.position.x < buttonWidth)
    {
        // The round button: a second click on the playing one stops it.
        if (drawer.previewEntry != &chosen)
            drawer.startPreview (chosen);
        else
            drawer.endPreview();
        return;
    }

    if (chosen.isUsers() && renameArea().contains (e.position))
    {
        drawer.userActions().askRename (chosen);
        return;
    }
    if (chosen.isUsers() && deleteArea().contains (e.position))
    {
        drawer.userActions().deleteClicked (chosen); // may delete the entry
        // Neither chosen nor entry may be read after the call above, since what they refer to may
        // be gone.
        return;
    }

    drawer.load (chosen);
}

// ---- animation ---------------------------------------------------------------------------

bool LibraryDrawer::Row::tickAnimations (float dt)
{
    // Targets are set first, then every value moves by dt. Loaded, previewed and highlighted are
    // matched by address, so an equal copy of an entry would not count.
    const auto mouseOver = isMouseOver();
    hover.target = mouseOver ? 1.0f : 0.0f;
    buttonHover.target = mouseOver && overButton ? 1.0f : 0.0f;
    loaded.target = entry != nullptr && entry == drawer.loadedEntry ? 1.0f : 0.0f;
    previewing.target = entry != nullptr && entry == drawer.previewEntry ? 1.0f : 0.0f;
    highlight.target = entry != nullptr && entry == drawer.highlightedEntry() ? 1.0f : 0.0f;
    // The first tick jumps to the loaded and preview states, so a new row for an entry that is
    // already playing shows it at once. The keyboard highlight is left to fade in.
    if (! ticked)
    {
        loaded.value = loaded.target;
        previewing.value = previewing.target;
        ticked = true;
    }

    // Each tick() stands left of the ||. With changed first, the short circuit would skip the
    // remaining ticks once one value had moved, and those fades would stall.
    auto changed = hover.tick (dt);
    changed = buttonHover.tick (dt) || changed;
    changed = loaded.tick (dt) || changed;
    changed = previewing.tick (dt) || changed;
    changed = highlight.tick (dt) || changed;
    changed = chordsLine.mix.tick (dt) || changed;
    changed = titleLine.mix.tick (dt) || changed;
    if (appear.tick (dt))
    {
        setAlpha (appear.value);
        changed = true;
    }

    // The bar follows the preview and keeps its last length while it fades out.
    if (entry != nullptr && entry == drawer.previewEntry)
    {
        const auto length = drawer.previewLengthBeats;
        // A length of zero counts as no progress, which avoids a division by zero. Position 4 in a
        // length of 16 gives 0.25, and a position past the end stays at 1.
        const auto p = length > 0.0 ? (float) juce::jlimit (0.0, 1.0, drawer.processor.engine.playPosition() / length) : 0.0f;
        if (p != progress)
        {
            progress = p;
            changed = true;
        }
    }
    return changed;
}

// ---- painting ----------------------------------------------------------------------------

juce::Rectangle<float> LibraryDrawer::Row::card() const
{
    // In a row 400 wide the card runs from x = 0.5 to 393.5.
    return { 0.5f, 3.5f, juce::jmax ((float) getWidth() - 1.0f, 0.0f) - 6.0f, (float) getHeight() - 7.0f };
}

// The column ends 14 inside the card and shrinks when the row is narrow. At a row width of 400 the
// room is 393.5 - 53.5 - 14 = 326, so the column runs from 275.5 to 379.5. linesWidth() and
// paintTexts() repeat this sum, so the three must change together.
juce::Rectangle<float> LibraryDrawer::Row::tagArea() const
{
    const auto c = card();
    const auto extent = juce::jmax (juce::jmax (c.getRight() - textLeft, 0.0f) - 14.0f, 0.0f);
    const auto tagWidth = juce::jmin (extent, genreWidth);
    return { textLeft + extent - tagWidth, 3.5f, tagWidth, c.getHeight() };
}

// The left half of the tag column, 24 high around its middle. deleteArea() takes the right half,
// so the two meet without overlapping.
juce::Rectangle<float> LibraryDrawer::Row::renameArea() const
{
    const auto tag = tagArea();
    return tag.withWidth (tag.getWidth() * 0.5f).withSizeKeepingCentre (tag.getWidth() * 0.5f, 24.0f);
}

juce::Rectangle<float> LibraryDrawer::Row::deleteArea() const
{
    const auto tag = tagArea();
    return tag.withTrimmedLeft (tag.getWidth() * 0.5f).withSizeKeepingCentre (tag.getWidth() * 0.5f, 24.0f);
}

// The tag column is served first and a gap of 12 follows: 326 - 104 - 12 = 210 at a row width of
// 400. When the room is 116 or less, nothing is left for the lines.
float LibraryDrawer::Row::linesWidth() const
{
    const auto extent = juce::jmax (juce::jmax (card().getRight() - textLeft, 0.0f) - 14.0f, 0.0f);
    return juce::jmax (extent - juce::jmin (extent, genreWidth) - 12.0f, 0.0f);
}

ChordNameFit::Fit LibraryDrawer::Row::fittedChords (const juce::String& line) const
{
    // Built on the first call and reused by all rows, as fitting happens on each paint of a chords
    // line.
    static const auto font = Theme::uiFont (13.5f, "Semibold", 0.0f);
    return ChordNameFit::fitLine (line, dash, font, linesWidth());
}

void LibraryDrawer::Row::paint (juce::Graphics& g)
{
    if (entry == nullptr)
        return;

    const auto c = card();
    paintCard (g, c);
    paintButton (g, c.getCentreY());
    paintTexts (g, c);
}

void LibraryDrawer::Row::paintCard (juce::Graphics& g, juce::Rectangle<float> c) const
{
    g.setColour (Theme::surface2.brighter (0.06f * hover.value));
    g.fillRoundedRectangle (c, 6.0f);

    const auto l = loaded.value;
    if (l > 0.001f)
    {
        g.setColour (Theme::accent.withAlpha (0.04f * l));
        g.fillRoundedRectangle (c, 6.0f);
        // An inner glow: fainter outlines further inside.
        for (int k = 1; k <= 6; ++k)
        {
            // For a fully loaded row the alpha falls from 0.07 at k = 1 to about 0.012 at k = 6,
            // while the radius shrinks from 5.5 to 3 to keep the outlines nested.
            g.setColour (Theme::accent.withAlpha (0.07f * l * (float) (7 - k) / 6.0f));
            g.drawRoundedRectangle (c.reduced ((float) k), 6.0f - 0.5f * (float) k, 1.0f);
        }
    }

    g.setColour (Theme::line.interpolatedWith (Theme::dim, 0.3f * hover.value).interpolatedWith (Theme::accent, l));
    g.drawRoundedRectangle (c, 6.0f, 1.0f);

    // The row Up and Down have reached: a ring just inside the card, clear
    // of the "loaded" outline on its edge.
    if (highlight.value > 0.001f)
    {
        g.setColour (Theme::accent.withAlpha (highlight.value));
        g.drawRoundedRectangle (c.reduced (2.5f), 4.0f, 1.5f);
    }

    const auto p = previewing.value;
    if (p > 0.001f && progress > 0.0f)
    {
        g.setColour (Theme::accent.withAlpha (0.8f * p));
        // The bar keeps 6 clear of each side: a card 393 wide at progress 0.25 gets (393 - 12) *
        // 0.25 = 95.25.
        g.fillRect (juce::Rectangle<float> (6.5f, c.getBottom() - 2.5f, (c.getWidth() - 12.0f) * juce::jmin (progress, 1.0f), 1.5f));
    }
}

void LibraryDrawer::Row::paintButton (juce::Graphics& g, float cy) const
{
    const auto p = previewing.value;
    const auto bh = buttonHover.value;

    juce::Path ring;
    ring.addEllipse (14.0f, cy - 12.5f, 25.0f, 25.0f);
    ChordLookAndFeel::drawGlow (g, ring, Theme::accent, 0.7f * p, 1.0f);

    g.setColour (Theme::surface.brighter (0.06f * bh));
    g.fillEllipse (13.5f, cy - 13.0f, 26.0f, 26.0f);
    g.setColour (Theme::line.interpolatedWith (Theme::dim, 0.6f * bh).interpolatedWith (Theme::accent, p));
    g.drawEllipse (14.0f, cy - 12.5f, 25.0f, 25.0f, 1.0f);

    const auto iconColour = Theme::dim.interpolatedWith (Theme::text, juce::jmax (0.5f * hover.value, bh))
                                .interpolatedWith (Theme::accent, p);
    const auto ix = 26.5f;
    // Both icons are drawn during the fade: at p = 0.3 the triangle keeps 0.7 of its alpha and the
    // square has 0.3. At either end the invisible one is skipped.
    if (p < 0.999f)
    {
        juce::Path play;
        play.addTriangle (ix - 3.0f, cy - 5.0f, ix - 3.0f, cy + 5.0f, ix + 5.5f, cy);
        g.setColour (iconColour.withMultipliedAlpha (1.0f - p));
        g.fillPath (play);
    }
    if (p > 0.001f)
    {
        g.setColour (iconColour.withMultipliedAlpha (p));
        g.fillRoundedRectangle (ix - 4.0f, cy - 4.0f, 8.0f, 8.0f, 1.2f);
    }
}

void LibraryDrawer::Row::paintTexts (juce::Graphics& g, juce::Rectangle<float> c) const
{
    const auto cy = c.getCentreY();
    const auto extent = juce::jmax (juce::jmax (c.getRight() - textLeft, 0.0f) - 14.0f, 0.0f);
    const auto tagWidth = juce::jmin (extent, genreWidth);

    if (entry->isUsers())
    {
        paintUserActions (g);
    }
    else
    {
        g.setColour (Theme::dim.withMultipliedAlpha (0.8f));
        g.setFont (Theme::uiFont (10.5f, "Semibold", 0.14f));
        g.drawText (fromUtf8 (entry->genre).toUpperCase(),
                    juce::Rectangle<float> (textLeft + extent - tagWidth, 3.5f, tagWidth, c.getHeight()),
                    juce::Justification::centredRight, false);
    }

    const auto textWidth = linesWidth();
    const auto chordsColour = Theme::text.interpolatedWith (Theme::accent, 0.85f * previewing.value);
    const auto drawChords = [&] (const juce::String& line, float weight, float shift)
    {
        if (line.isEmpty() || weight <= 0.001f)
            return;
        g.setColour (chordsColour.withMultipliedAlpha (weight * weight));
        ChordNameFit::draw (g, fittedChords (line), { textLeft, cy - 17.0f + shift, textWidth, 18.0f },
                            juce::Justification::centredLeft);
    };
    const auto t = chordsLine.mix.value;
    drawChords (chordsLine.from, 1.0f - t, -3.0f * t);
    drawChords (chordsLine.to, t, 3.0f * (1.0f - t));

    g.setFont (Theme::uiFont (11.5f, "Regular", 0.02f));
    drawFadeText (g, titleLine, { textLeft, cy + 2.5f, textWidth, 15.0f }, juce::Justification::centredLeft, Theme::dim);
}

// The mouse position is read afresh to brighten the label under it, while the row's hover fade
// lifts both labels from 0.55 to full strength. An armed delete holds both at full strength even
// without hover.
void LibraryDrawer::Row::paintUserActions (juce::Graphics& g) const
{
    const auto armed = drawer.userActions().isDeleteArmed (*entry);
    const auto mouse = getMouseXYRelative().toFloat();
    const auto mouseOver = isMouseOver();
    g.setFont (Theme::uiFont (10.5f, "Semibold", 0.14f));

    const auto drawAction = [&] (const juce::String& text, juce::Rectangle<float> area, juce::Colour colour)
    {
        const auto over = mouseOver && area.contains (mouse);
        g.setColour ((over ? colour.brighter (0.4f) : colour).withMultipliedAlpha (0.55f + 0.45f * juce::jmax (hover.value, armed ? 1.0f : 0.0f)));
        g.drawText (text, area, juce::Justification::centredRight, false);
    };
    drawAction ("RENAME", renameArea(), Theme::dim);
    drawAction (armed ? "DELETE?" : "DELETE", deleteArea(), armed ? juce::Colour (0xffe0705a) : Theme::dim);
}
