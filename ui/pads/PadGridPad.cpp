#include "ui/pads/PadGridPad.h"

#include "engine/Chord.h"
#include "engine/Complexity.h"
#include "engine/KeyMap.h"
#include "engine/Naming.h"
#include "engine/Voicing.h"
#include "plugin/VantorChordsProcessor.h"
#include "ui/pads/PadDragPayload.h"
#include "ui/theme/Theme.h"
#include "ui/widgets/PixelScale.h"

namespace
{
constexpr float corner = 7.0f;
constexpr int glowRings = 7;
constexpr float fadeDrift = 3.0f; // pixels a text travels while it fades
constexpr float visible = 0.001f;
constexpr float reasonLift = 6.0f; // pixels the name and numeral rise above a reason

/** Draws the two texts of a cross-fade with draw (text, alpha factor,
    vertical offset): the outgoing text drifts up as it leaves, the incoming
    one settles from below. The squared factors keep the two from being
    legible on top of each other halfway through. */
template <typename Draw>
void drawCrossFade (const FadeText& text, Draw&& draw)
{
    const auto t = text.mix.value;
    if (text.from.isNotEmpty() && 1.0f - t > visible)
        draw (text.from, (1.0f - t) * (1.0f - t), -fadeDrift * t);
    if (text.to.isNotEmpty() && t > visible)
        draw (text.to, t * t, fadeDrift * (1.0f - t));
}

juce::String displayName (const cb::RelChord& chord, int key, cb::Scale scale)
{
    return Theme::pretty (juce::String::fromUTF8 (cb::chordNameInKey (chord, key, scale).c_str()));
}
} // namespace

PadGrid::Pad::Pad (PadGrid& grid, int padIndex) : owner (grid), index (padIndex)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setDescription ("Return adds the chord to the strip");
    // Tab gives it the focus, where the focus ring shows it; clicks do not.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
}

bool PadGrid::Pad::keyPressed (const juce::KeyPress& key)
{
    if ((key != juce::KeyPress::returnKey && key != juce::KeyPress::spaceKey))
        return false;
    owner.addToStrip (index);
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> PadGrid::Pad::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::button,
        juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press, [this] { owner.addToStrip (index); }));
}

// ---- gestures ----------------------------------------------------------------------

void PadGrid::Pad::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    dragStarted = false;
    owner.pressedChord.reset();
    if (index >= (int) owner.palette.size())
        return;

    const auto& pad = owner.palette[(size_t) index];
    owner.pressedChord = pad.base;

    // The chord as the pad shows it, voiced with the global settings only:
    // a selected slot's inversion override belongs to that slot, not to the pads.
    const auto p = owner.processor.paramValues();
    cb::VoicingParams voicing;
    voicing.inversion = p.inversion;
    voicing.spread = p.spread;
    voicing.octave = p.octave;
    owner.processor.engine.audition (cb::voiceChord (cb::absoluteChord (pad.chord, p.root), voicing));
}

void PadGrid::Pad::mouseDrag (const juce::MouseEvent& e)
{
    if (! pressed || dragStarted)
        return;
    if (juce::roundToInt (e.position.getDistanceFrom (e.mouseDownPosition)) < dragThreshold)
        return;

    // Picking the chord up ends its sound.
    dragStarted = true;
    owner.processor.engine.releaseAudition();

    if (! owner.pressedChord.has_value())
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr)
        return;

    const auto image = dragImage();
    const auto offset = -dragImageHold (image);
    container->startDragging (dragPayload(), this, image, true, &offset, nullptr);
}

void PadGrid::Pad::mouseUp (const juce::MouseEvent&)
{
    if (! pressed)
        return;

    // After a drag the audition is already over; releasing again is harmless.
    pressed = false;
    dragStarted = false;
    owner.processor.engine.releaseAudition();
    owner.pressedChord.reset();
}

// ---- drag contents -------------------------------------------------------------------

juce::String PadGrid::Pad::heldChordName() const
{
    const auto p = owner.processor.paramValues();
    const auto scale = static_cast<cb::Scale> (p.scale);
    return displayName (cb::applyComplexity (*owner.pressedChord, scale, p.complexity), p.root, scale);
}

juce::var PadGrid::Pad::dragPayload() const
{
    if (! owner.pressedChord.has_value())
        return {};

    // The written chord travels, so that the strip stores it without the
    // complexity; the name is only for the strip's phantom card.
    return PadDragPayload::make (*owner.pressedChord, heldChordName());
}

juce::ScaledImage PadGrid::Pad::dragImage()
{
    // Drawn at the pixels the pad covers on screen (at least twice its size),
    // for a drag image on the desktop the size of the pad as shown.
    const auto pixelScale = juce::jmax (dragImageScale, PixelScale::of (*this));
    auto padImage = createComponentSnapshot (getLocalBounds(), true, pixelScale).convertedToFormat (juce::Image::ARGB);
    padImage.multiplyAllAlphas (dragImageAlpha);

    // The pad floats above the pointer: what is under it stays in sight.
    juce::Image image (juce::Image::ARGB, padImage.getWidth(), padImage.getHeight() + juce::roundToInt ((float) dragImageGap * pixelScale), true);
    juce::Graphics (image).drawImageAt (padImage, 0, 0);
    return juce::ScaledImage (image, (double) (pixelScale / getApproximateScaleFactorForComponent (this)));
}

juce::Point<int> PadGrid::Pad::dragImageHold (const juce::ScaledImage& image)
{
    const auto bounds = image.getScaledBounds();
    return { juce::roundToInt (bounds.getWidth() / 2.0), juce::roundToInt (bounds.getHeight()) };
}

// ---- animation and painting ------------------------------------------------------------

juce::Rectangle<float> PadGrid::Pad::nameBox() const
{
    return { 6.0f, 0.0f, (float) juce::jmax (getWidth() - 13, 0), 22.0f };
}

ChordNameFit::Fit PadGrid::Pad::fittedName (const juce::String& text) const
{
    static const auto font = Theme::uiFont (17.0f, "Semibold", 0.0f);
    return ChordNameFit::fitName (text, font, nameBox().getWidth());
}

juce::String PadGrid::Pad::keyLabel() const
{
    if (owner.processor.keysMode() != cb::KeysMode::Pads)
        return {};
    return juce::String (cb::keyName (index));
}

void PadGrid::Pad::followKeys()
{
    lit = ((owner.processor.keyPlayer.litPads.load (std::memory_order_relaxed) >> index) & 1u) != 0;

    const auto label = keyLabel();
    if (label.isNotEmpty())
        keyText = label;
    keyShown.target = label.isNotEmpty() ? 1.0f : 0.0f;
    if (! keysFollowed)
        keyShown.value = keyShown.target;
    keysFollowed = true;
}

bool PadGrid::Pad::tickAnimations (float dt)
{
    followKeys();

    // A held key lights the pad as the mouse does; its sound is the audio thread's.
    press.target = pressed || lit ? 1.0f : 0.0f;
    hover.target = isMouseOver (false) ? 1.0f : 0.0f;

    auto changed = press.tick (dt);
    changed = hover.tick (dt) || changed;
    changed = keyShown.tick (dt) || changed;
    changed = name.mix.tick (dt) || changed;
    changed = roman.mix.tick (dt) || changed;

    reasonShown.target = reason.to.isNotEmpty() ? 1.0f : 0.0f;
    if (! reasonFollowed)
        reasonShown.value = reasonShown.target;
    reasonFollowed = true;
    changed = reason.mix.tick (dt) || changed;
    changed = reasonShown.tick (dt) || changed;
    return changed;
}

void PadGrid::Pad::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const juce::Rectangle<float> card (0.5f, 0.5f, (float) w - 1.0f, (float) h - 1.0f);
    // A reason below the numeral lifts both to keep the three lines centred.
    const auto cy = (float) (h - 1) / 2.0f + 0.5f - reasonLift * reasonShown.value;
    const auto p = press.value;
    const auto hv = hover.value;

    // Body: lit from above, brighter under the pointer.
    const auto top = Theme::surface2.interpolatedWith (Theme::surface2.brighter (0.1f), 0.6f * hv);
    g.setGradientFill (juce::ColourGradient::vertical (top, card.getY(), Theme::surface, card.getBottom()));
    g.fillRoundedRectangle (card, corner);

    // Held: an accent tint and a glow that fades towards the middle.
    if (p > visible)
    {
        g.setColour (Theme::accent.withAlpha (0.05f * p));
        g.fillRoundedRectangle (card, corner);
        for (int k = 1; k <= glowRings; ++k)
        {
            g.setColour (Theme::accent.withAlpha (0.085f * p * (float) (glowRings + 1 - k) / (float) glowRings));
            g.drawRoundedRectangle (card.reduced ((float) k), corner - 0.5f * (float) k, 1.0f);
        }
    }

    g.setColour (Theme::line.interpolatedWith (Theme::dim, 0.35f * hv).interpolatedWith (Theme::accent, p));
    g.drawRoundedRectangle (card, corner, 1.0f);

    drawCrossFade (name, [&] (const juce::String& text, float factor, float offset)
    {
        g.setColour (Theme::text.withMultipliedAlpha (factor));
        ChordNameFit::draw (g, fittedName (text), nameBox().translated (0.0f, (float) juce::roundToInt (cy - 18.0f + offset)),
                            juce::Justification::centred);
    });

    g.setFont (Theme::uiFont (11.5f, "Regular", 0.04f));
    const auto numeralColour = Theme::dim.interpolatedWith (Theme::accent, 0.7f * p);
    drawCrossFade (roman, [&] (const juce::String& text, float factor, float offset)
    {
        g.setColour (numeralColour.withMultipliedAlpha (factor));
        g.drawText (text, juce::Rectangle<float> (0.5f, cy + 7.0f + offset, (float) w - 1.0f, 14.0f),
                    juce::Justification::centred, false);
    });

    g.setFont (Theme::uiFont (9.5f, "Regular", 0.03f));
    const auto reasonColour = Theme::dim.interpolatedWith (Theme::accent, 0.45f + 0.4f * p);
    drawCrossFade (reason, [&] (const juce::String& text, float factor, float offset)
    {
        g.setColour (reasonColour.withMultipliedAlpha (factor * 0.9f));
        g.drawText (text, juce::Rectangle<float> (4.0f, cy + 22.0f + offset, (float) w - 8.0f, 12.0f),
                    juce::Justification::centred, true);
    });

    paintKeyLabel (g);
}

void PadGrid::Pad::paintKeyLabel (juce::Graphics& g) const
{
    // Small and quiet in the top-left corner, well above the chord name.
    const auto v = keyShown.value;
    if (v <= visible || keyText.isEmpty())
        return;
    g.setFont (Theme::uiFont (9.5f, "Semibold", 0.06f));
    g.setColour (Theme::dim.withMultipliedAlpha (0.8f * v));
    g.drawText (keyText, juce::Rectangle<float> (8.0f, 5.0f - 2.0f * (1.0f - v), 30.0f, 12.0f),
                juce::Justification::centredLeft, false);
}
