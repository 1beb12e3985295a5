#include "ui/panels/StylePanel.h"

#include "plugin/VantorChordsProcessor.h"
#include "ui/theme/ChordLookAndFeel.h"
#include "ui/theme/Theme.h"

#include <cmath>
#include <utility>

namespace
{
constexpr int sinkDistance = 6; // a leaving control sinks this far while it fades
// At or below this opacity a control is made invisible altogether, so it no longer takes clicks.
constexpr float visibleAlpha = 0.001f;

// Nearest integer, halves away from zero.
int nearest (double v)
{
    return (int) std::lround (v);
}

juce::String percent (double v)
{
    return juce::String (nearest (v * 100.0)) + "%";
}

juce::String octavesText (double v)
{
    const auto n = nearest (v);
    return juce::String (n) + (n == 1 ? " octave" : " octaves");
}

// Values that percent would round down to "0%" read "Off" instead: 0.004 is "Off", 0.006 is "1%".
juce::String humanizeText (double v)
{
    return v < 0.005 ? juce::String ("Off") : percent (v);
}

const juce::String& heldChordsText()
{
    static const juce::String text { juce::CharPointer_UTF8 ("Held chords \xc2\xb7 each chord sustains for its full length") };
    return text;
}
} // namespace

StylePanel::StylePanel (VantorChordsProcessor& owner)
    : processor (owner),
      modeSwitch (*owner.apvts.getParameter ("mode"),
                  [this] (int newMode)
                  {
                      mode = newMode;
                      if (! managed.empty())
                          layoutForMode();
                  })
{
    fillAndAttach (rhythmBox, "rhythm", rhythmAttachment);
    fillAndAttach (arpBox, "arp", arpAttachment);
    fillAndAttach (rateBox, "rate", rateAttachment);
    gateKnob.attach (processor.apvts, "gate", percent);
    swingKnob.attach (processor.apvts, "swing", percent);
    octavesKnob.attach (processor.apvts, "arpOctaves", octavesText);
    humanizeKnob.attach (processor.apvts, "humanize", humanizeText);

    rerollButton.onClick = [this] { reroll(); };

    // Called after the attachments have written the parameters.
    for (auto* box : { &rhythmBox, &arpBox, &rateBox })
        box->onChange = [this] { updateEffects(); };
    humanizeKnob.slider.onValueChange = [this] { updateEffects(); };

    toplineButton.setClickingTogglesState (true);
    toplineButton.setTooltip ("Play and export the melody that comes with Vantor Pack progressions");
    toplineAttachment = std::make_unique<ButtonAttachment> (processor.apvts, "topline", toplineButton);
    // The toggle opens in its state instead of fading to it.
    toplineButton.onAnim.value = toplineButton.onAnim.target = toplineButton.getToggleState() ? 1.0f : 0.0f;

    addAndMakeVisible (toplineButton);
    addAndMakeVisible (modeSwitch);

    using Control = cb::StyleControl;
    const std::pair<juce::Component*, Control> controls[] {
        { &rhythmBox, Control::Rhythm }, { &arpBox, Control::Arp },           { &rateBox, Control::Rate },
        { &gateKnob, Control::Gate },    { &swingKnob, Control::Swing },      { &octavesKnob, Control::Octaves },
        { &humanizeKnob, Control::Humanize }, { &rerollButton, Control::Seed },
    };
    for (const auto& [component, control] : controls)
    {
        addChildComponent (*component);
        Managed record;
        record.component = component;
        record.control = control;
        managed.push_back (record);
    }

    // The switch has already read the parameter.
    mode = modeSwitch.selected;
    layoutForMode();
}

// Fills the box with the parameter's choices, then attaches it. The items must come first, because
// the attachment selects the current one as soon as it is made and works out its index from the
// number of items. A parameter that isn't a choice leaves the box empty.
void StylePanel::fillAndAttach (AnimatedComboBox& box, const juce::String& parameterId,
                                std::unique_ptr<ComboBoxAttachment>& attachment)
{
    // Item IDs start at 1 because a combo box keeps 0 for no selection: choice 0 gets ID 1, choice
    // 2 gets ID 3.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter (parameterId)))
        for (int i = 0; i < choice->choices.size(); ++i)
            box.addItem (choice->choices[i], i + 1);
    attachment = std::make_unique<ComboBoxAttachment> (processor.apvts, parameterId, box);
}

StylePanel::Managed* StylePanel::find (const juce::Component& control)
{
    for (auto& record : managed)
        if (record.component == &control)
            return &record;
    return nullptr;
}

// Marks which controls belong to the mode, then turns the marks into targets for opacity and
// position. Called in the middle of a transition, it sends the controls on from where they are.
void StylePanel::layoutForMode()
{
    // Controls not placed below stay unmarked and count as leaving. Their bounds are kept, because
    // apply still needs the size and top edge while they fade.
    for (auto& record : managed)
        record.shown = false;

    const auto place = [this] (const juce::Component& control, juce::Rectangle<int> bounds)
    {
        if (auto* record = find (control))
        {
            record->bounds = bounds;
            record->shown = true;
        }
    };

    auto knobsWidth = 0;
    if (mode == 1)
    {
        place (rhythmBox, { 16, 44, 196, 28 });
        place (gateKnob, { 16, 86, 80, 88 });
        place (swingKnob, { 96, 86, 80, 88 });
        knobsWidth = 160;
    }
    else if (mode == 2)
    {
        place (arpBox, { 16, 44, 196, 28 });
        place (rateBox, { 220, 44, 120, 28 });
        place (gateKnob, { 16, 86, 80, 88 });
        place (swingKnob, { 96, 86, 80, 88 });
        place (octavesKnob, { 176, 86, 80, 88 });
        knobsWidth = 240;
    }
    // These two belong to each mode and close up behind the other knobs. Humanize starts at 16 in
    // mode 0, 176 in mode 1 and 256 in mode 2; the button follows 6 pixels after its right edge.
    place (humanizeKnob, { 16 + knobsWidth, 86, 80, 88 });
    place (rerollButton, { 102 + knobsWidth, 101, 78, 26 });

    for (auto& record : managed)
    {
        const auto& c = *record.component;
        if (record.shown)
        {
            record.alpha.target = 1.0f;
            record.x.target = (float) record.bounds.getX();
            // A control appearing for the first time fades in at its place
            // instead of sliding in from the left.
            if (c.getWidth() < 1 || c.getHeight() < 1)
                record.x.value = record.x.target;
        }
        else
        {
            // A leaving control fades out where it stands.
            record.alpha.target = 0.0f;
            record.x.target = (float) c.getX();
        }
    }

    heldHint.target = mode == 0 ? 1.0f : 0.0f;
    updateEffects();
}

cb::ParamValues StylePanel::shownValues() const
{
    // From the controls rather than the parameters' raw values: when the host
    // moves a parameter, its control hears of it before that value is updated.
    cb::ParamValues values;
    values.mode = mode;
    // A box with nothing selected reports index -1, which counts as the first entry here.
    values.rhythm = juce::jmax (0, rhythmBox.getSelectedItemIndex());
    values.arp = juce::jmax (0, arpBox.getSelectedItemIndex());
    values.rate = juce::jmax (0, rateBox.getSelectedItemIndex());
    values.gate = (float) gateKnob.slider.getValue();
    values.swing = (float) swingKnob.slider.getValue();
    values.arpOctaves = nearest (octavesKnob.slider.getValue());
    values.humanize = (float) humanizeKnob.slider.getValue();
    return values;
}

void StylePanel::updateEffects()
{
    const auto values = shownValues();
    for (auto& record : managed)
    {
        // A leaving control keeps its look while it fades out, and one that
        // arrives fades in with its own.
        if (! record.shown)
            continue;
        const auto effective = cb::controlHasEffect (values, record.control);
        record.effect.target = effective ? 1.0f : 0.0f;
        // A dimmed control that still sets its parameter stays a Tab stop;
        // RE-ROLL, dimmed, changes nothing that sounds: it is none.
        if (record.control == cb::StyleControl::Seed)
            record.component->setWantsKeyboardFocus (effective);
        if (record.alpha.value <= visibleAlpha)
            record.effect.value = record.effect.target;
    }
}

// Writes one record's animated values to its component. At alpha 0.5 the control sits 0.5 * 6 = 3
// pixels below its place with opacity 0.25; if it has no effect, that is multiplied by 0.4 to give
// 0.1.
void StylePanel::apply (Managed& record)
{
    const auto a = record.alpha.value;
    const auto sink = juce::roundToInt ((1.0f - a) * (float) sinkDistance);
    record.component->setBounds (record.bounds.withPosition (juce::roundToInt (record.x.value), record.bounds.getY() + sink));
    const auto effect = dimmedOpacity + (1.0f - dimmedOpacity) * record.effect.value;
    record.component->setAlpha (a * a * effect);
    record.component->setVisible (a > visibleAlpha);
}

bool StylePanel::tickAnimations (float dt)
{
    // Nothing animates before the first layout: it shows in place.
    if (! initialised)
        return false;

    // Of the panel's own painting only the held-chords line moves; a moving
    // control needs where it was and where it is now, not the whole panel.
    changedArea = heldHint.tick (dt) ? heldHintArea() : juce::Rectangle<int>();
    for (auto& record : managed)
    {
        // Each tick has its own variable, because joining the calls with || would skip the later
        // ones as soon as one had moved.
        const auto alphaMoved = record.alpha.tick (dt);
        const auto xMoved = record.x.tick (dt);
        const auto effectMoved = record.effect.tick (dt);
        // Catches a control whose visibility doesn't match its opacity although none of its values
        // moved in this tick.
        const auto visibilityWrong = record.component->isVisible() != (record.alpha.value > visibleAlpha);
        if (alphaMoved || xMoved || effectMoved || visibilityWrong)
        {
            // Taken before apply moves the control, so that the place it leaves is repainted too.
            const auto before = record.component->getBounds();
            apply (record);
            changedArea = changedArea.getUnion (before.getUnion (record.component->getBounds()));
        }
    }
    return ! changedArea.isEmpty();
}

juce::Rectangle<int> StylePanel::areaToRepaint (juce::Rectangle<int>) const
{
    return changedArea;
}

// The text box is 28 high and its top moves from 48 up to 44, so it covers 44 to 76; the area from
// 42 to 78 leaves 2 pixels above and below. At a width of 24 or less the area is empty.
juce::Rectangle<int> StylePanel::heldHintArea() const
{
    // The line's box and the 4 pixels it rises by, with room for the glyphs.
    return { 12, 42, juce::jmax (0, getWidth() - 24), 36 };
}

// The first call copies targets into values so that the panel opens settled; later calls let
// running transitions go on from their present state.
void StylePanel::resized()
{
    modeSwitch.setBounds (16, 8, 228, 30);
    toplineButton.setBounds (getWidth() - 108, 10, 92, 26);

    layoutForMode();
    for (auto& record : managed)
    {
        if (! initialised)
        {
            record.x.value = record.x.target;
            record.alpha.value = record.alpha.target;
            record.effect.value = record.effect.target;
        }
        apply (record);
    }

    if (! initialised)
        heldHint.value = heldHint.target;
    initialised = true;
}

void StylePanel::paint (juce::Graphics& g)
{
    // The mode switch sits where a title would be.
    Theme::drawPanel (g, getLocalBounds().toFloat(), {});

    const auto v = heldHint.value;
    if (v <= 0.001f)
        return;

    // Squared like the opacity in apply, so the line and the controls fade alike. At 0.5 the line
    // has opacity 0.25 and stands 3 pixels below its final place.
    const auto fade = v * v;
    g.setFont (Theme::uiFont (12.0f, "Regular", 0.0f));
    g.setColour (Theme::dim.withMultipliedAlpha (fade));
    g.drawText (heldChordsText(), juce::Rectangle<float> (16.0f, 44.0f + 4.0f * (1.0f - fade), (float) getWidth() - 32.0f, 28.0f),
                juce::Justification::centredLeft, true);
}

void StylePanel::reroll()
{
    // A seed of 0 is never stored: every re-roll gives a fresh, non-zero seed.
    juce::Random random;
    random.setSeedRandomly();
    auto value = 0;
    while (value == 0)
        value = random.nextInt();

    // The cast turns negative numbers into large unsigned ones, -1 becoming 4294967295, and no
    // non-zero number into 0.
    processor.history.editSeed ((uint32_t) value);
}

//==============================================================================
StylePanel::ModeSwitch::ModeSwitch (juce::RangedAudioParameter& modeParameter, std::function<void (int)> onModeChange)
    : SegmentSwitch ({ "CHORDS", "RHYTHM", "ARP" }),
      attachment (modeParameter,
                  [this] (float v)
                  {
                      selected = juce::jlimit (0, segments - 1, nearest (v));
                      if (onChange)
                          onChange (selected);
                      notifyChosenChanged();
                  }),
      onChange (std::move (onModeChange))
{
    setTitle ("Mode");
    attachment.sendInitialUpdate();
}

juce::String StylePanel::ModeSwitch::selectedName() const
{
    static const char* const names[segments] { "Chords", "Rhythm", "Arp" };
    return names[juce::jlimit (0, segments - 1, selected)];
}

