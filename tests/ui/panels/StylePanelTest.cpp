/*
 * Checks where the style panel puts its controls in each mode, how they move between layouts, and
 * how they are tied to the processor's parameters. The panel is built on a processor without an
 * editor, by open(), which has to run before any helper that reads the panel. A mode change, from
 * a parameter or a click on the switch, updates the panel's mode at once, while tickAnimations()
 * brings positions and opacities to their targets; tests therefore read the mode directly and
 * final layouts after settle(). Parameters set before open() show that a new panel starts in place
 * with nothing to animate. The re-roll test also plays the strip and compares the notes.
 */
#include "plugin/PlaybackHarness.h"
#include "support/MouseEvents.h"
#include "ui/panels/StylePanel.h"
#include "ui/theme/LnfProps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

// The style panel on a real processor: mode changes from the switch's mouse
// handler and from the host, the layout animation driven frame by frame, and
// the re-roll heard through processBlock.
namespace
{
using Rect = juce::Rectangle<int>;

// Seconds, the unit tickAnimations() takes.
constexpr float frame = 1.0f / 60.0f;

// The values serve both as the raw values of the "mode" parameter and as the segment indices of
// the switch, so their order matters. The enum is unscoped so that a mode can be passed to set()
// without a cast.
enum Mode
{
    heldChords = 0,
    rhythm = 1,
    arpeggio = 2
};

/** Records what a parameter tells its listeners, in order. */
struct ParameterLog : juce::AudioProcessorParameter::Listener
{
    // Listens from construction to destruction, so the parameter has to outlive the log. Only the
    // kind of event is stored, which lets a test compare a whole gesture with a short list of
    // words.
    explicit ParameterLog (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ParameterLog() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { events.push_back ("value"); }
    void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }

    juce::AudioProcessorParameter& parameter;
    std::vector<std::string> events;
};

class StylePanelTest : public ::testing::Test
{
public:
    VantorChordsProcessor& processor() { return host.processor; }

    void set (const char* id, float value)
    {
        // Callers pass plain values, but JUCE expects a host's value normalised to 0 to 1. On a
        // range of 0 to 2, for example, a 2 is sent as 1.0.
        auto* parameter = processor().apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // The counterpart of set(): the raw value in the parameter's own range, not the normalised
    // one.
    float parameter (const char* id) { return processor().apvts.getRawParameterValue (id)->load(); }

    /** Opens the panel as the editor does: constructed, then laid out. */
    StylePanel& open()
    {
        panel = std::make_unique<StylePanel> (processor());
        // Sizing triggers the first layout. The rectangles in the tests are written out for these
        // dimensions, so a new size means new expectations.
        panel->setSize (448, 196);
        return *panel;
    }

    // Finds a control's record by address. The record holds the target bounds and the running
    // fade, which the component itself does not reveal while it is moving.
    StylePanel::Managed& record (const juce::Component& c)
    {
        for (auto& r : panel->managed)
            if (r.component == &c)
                return r;
        // Throwing ends the test with a message, where a null result would have to be checked by
        // each caller.
        throw std::logic_error ("not a managed control");
    }

    /** Frames until the panel asks for no more repaints; returns how many ran. */
    int settle()
    {
        // The call that reports rest is counted too, so a panel already at rest returns 1. The
        // limit of 600 frames, ten seconds at this rate, keeps an endless animation from hanging
        // the test; the result then fails the callers that expect fewer than 120.
        for (int frames = 1; frames <= 600; ++frames)
            if (! panel->tickAnimations (frame))
                return frames;
        return 600;
    }

    /** Every managed control of the mode is visible and in its place, opaque
        or, for those listed as dimmed, at the dimmed opacity; every other
        one is hidden. */
    void expectLayout (const std::vector<std::pair<const juce::Component*, Rect>>& shown,
                       const std::set<const juce::Component*>& dimmed)
    {
        std::set<const juce::Component*> expectedShown;
        for (const auto& [component, bounds] : shown)
        {
            expectedShown.insert (component);
            EXPECT_EQ (component->getBounds(), bounds) << component->getName();
            EXPECT_TRUE (component->isVisible()) << component->getName();
            const auto opacity = dimmed.count (component) > 0 ? StylePanel::dimmedOpacity : 1.0f;
            // JUCE stores a component's opacity in 8 bits, so the value read back can be off by
            // half a step of 1/255.
            EXPECT_NEAR (component->getAlpha(), opacity, 0.5f / 255.0f) << component->getName();
        }
        // The second pass covers what the caller did not list, so a control left over from another
        // mode fails the test as well.
        for (const auto& r : panel->managed)
        {
            if (expectedShown.count (r.component) == 0)
            {
                EXPECT_FALSE (r.component->isVisible()) << r.component->getName();
            }
        }
    }

    void expectRhythmLayout()
    {
        auto& p = *panel;
        // Knobs stand edge to edge, 80 px each, from x = 16: 16, 96, 176. RE-ROLL follows HUMANIZE
        // after a gap of 6 px: 176 + 80 + 6 = 262.
        expectLayout ({ { &p.rhythmBox, { 16, 44, 196, 28 } },
                        { &p.gateKnob, { 16, 86, 80, 88 } },
                        { &p.swingKnob, { 96, 86, 80, 88 } },
                        { &p.humanizeKnob, { 176, 86, 80, 88 } },
                        { &p.rerollButton, { 262, 101, 78, 26 } } },
                      { &p.rerollButton } /* HUMANIZE is off by default */);
        EXPECT_FLOAT_EQ (p.heldHint.value, 0.0f);
    }

    void expectArpeggioLayout()
    {
        auto& p = *panel;
        // The octaves knob takes the place at 176, which pushes HUMANIZE to 256 and RE-ROLL to 256
        // + 80 + 6 = 342. This expectation holds while HUMANIZE is off and the pattern itself dims
        // nothing.
        expectLayout ({ { &p.arpBox, { 16, 44, 196, 28 } },
                        { &p.rateBox, { 220, 44, 120, 28 } },
                        { &p.gateKnob, { 16, 86, 80, 88 } },
                        { &p.swingKnob, { 96, 86, 80, 88 } },
                        { &p.octavesKnob, { 176, 86, 80, 88 } },
                        { &p.humanizeKnob, { 256, 86, 80, 88 } },
                        { &p.rerollButton, { 342, 101, 78, 26 } } },
                      { &p.rerollButton });
        EXPECT_FLOAT_EQ (p.heldHint.value, 0.0f);
    }

    /** The strip's notes over one loop, as the host receives them. */
    std::vector<testing_support::Written> playOnce()
    {
        // Stopping and running one block first lets notes of an earlier playback end outside the
        // recording, so that two takes can be compared event by event.
        processor().engine.stop();
        host.block (500);
        processor().engine.play();
        std::vector<testing_support::Written> out;
        // 192 blocks of 500 samples make up the 96000 samples of one take.
        for (int start = 0; start < 96000; start += 500)
            for (auto w : host.block (500))
            {
                // The host reports positions within a block. Adding the block's start makes them
                // relative to the take: sample 20 of the third block becomes 1020.
                w.sample += start;
                out.push_back (w);
            }
        processor().engine.stop();
        host.block (500);
        return out;
    }

    // Declared before the panel and so destroyed after it, since the panel works on this host's
    // processor.
    testing_support::Host host;
    std::unique_ptr<StylePanel> panel;
};
} // namespace

TEST_F (StylePanelTest, ValueTextsOfTheFourKnobs)
{
    auto& p = open();
    struct Case
    {
        LabelledKnob& knob;
        double value;
        juce::String text;
    };
    // The odd values are rounding cases: 0.125 is 12.5% and shows as 13%, while 0.0049 rounds to
    // 0% and so reads "Off" like a true zero. One octave takes the singular.
    const Case cases[] {
        { p.gateKnob, 0.1, "10%" },         { p.gateKnob, 0.8, "80%" },          { p.gateKnob, 1.0, "100%" },
        { p.gateKnob, 0.333, "33%" },       { p.swingKnob, 0.0, "0%" },          { p.swingKnob, 0.6, "60%" },
        { p.swingKnob, 0.125, "13%" },      { p.octavesKnob, 1.0, "1 octave" },  { p.octavesKnob, 2.0, "2 octaves" },
        { p.octavesKnob, 3.0, "3 octaves" }, { p.humanizeKnob, 0.0, "Off" },     { p.humanizeKnob, 0.0049, "Off" },
        { p.humanizeKnob, 0.01, "1%" },     { p.humanizeKnob, 0.5, "50%" },      { p.humanizeKnob, 1.0, "100%" },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (c.knob.format) << c.knob.label.to;
        EXPECT_EQ (c.knob.format (c.value), c.text) << c.knob.label.to << " at " << c.value;
    }
}

TEST_F (StylePanelTest, ControlsAreFilledFromTheParametersAndAttachedToThem)
{
    set ("rate", 1.0f);
    set ("gate", 0.5f);
    // Opened after the two parameters were set, so their values have to come from the initial fill
    // and not from a later change.
    auto& p = open();

    ASSERT_EQ (p.rhythmBox.getNumItems(), 5);
    ASSERT_EQ (p.arpBox.getNumItems(), 7);
    ASSERT_EQ (p.rateBox.getNumItems(), 5);
    EXPECT_EQ (p.arpBox.getItemText (5), "Syncopated 16ths");
    // Item ids are the index plus one, because JUCE's ComboBox keeps id 0 for "nothing selected".
    // Selecting id 4 below therefore gives rhythm 3, and id 7 gives arp 6.
    EXPECT_EQ (p.arpBox.getItemId (6), 7);
    EXPECT_EQ (p.rateBox.getText(), "1/8");
    EXPECT_EQ (p.rhythmBox.getText(), "Stabs");
    EXPECT_DOUBLE_EQ (p.gateKnob.slider.getValue(), 0.5);
    EXPECT_EQ (p.rhythmBox.getProperties()[LnfProps::prefix].toString(), "PATTERN");
    EXPECT_EQ (p.rateBox.getProperties()[LnfProps::prefix].toString(), "RATE");

    // The synchronous notification makes the parameter attachment run inside the call, so the
    // values can be read right after without a message loop.
    p.rhythmBox.setSelectedId (4, juce::sendNotificationSync);
    p.arpBox.setSelectedId (7, juce::sendNotificationSync);
    p.swingKnob.slider.setValue (0.3, juce::sendNotificationSync);
    p.octavesKnob.slider.setValue (3.0, juce::sendNotificationSync);
    p.humanizeKnob.slider.setValue (0.25, juce::sendNotificationSync);
    const auto v = processor().paramValues();
    EXPECT_EQ (v.rhythm, 3);
    EXPECT_EQ (v.arp, 6);
    // A small tolerance, because the value is converted to the normalised range and back in
    // floating point.
    EXPECT_NEAR (v.swing, 0.3f, 1.0e-6f);
    EXPECT_EQ (v.arpOctaves, 3);
    EXPECT_NEAR (v.humanize, 0.25f, 1.0e-6f);
}

TEST_F (StylePanelTest, TopLineIsAToggleOfItsParameter)
{
    auto& p = open();
    EXPECT_TRUE (p.toplineButton.getToggleState());

    // It opens lit, without fading in: one publish, then rest.
    EXPECT_TRUE (p.toplineButton.tickAnimations (0.0f));
    // That tick passed no time, so a fade starting from 0 would still read 0 here; 1.0 shows that
    // the button began lit.
    EXPECT_EQ ((double) p.toplineButton.getProperties()[LnfProps::on], 1.0);
    EXPECT_FALSE (p.toplineButton.tickAnimations (frame));
    EXPECT_EQ (p.toplineButton.getTooltip(), "Play and export the melody that comes with Vantor Pack progressions");
    // The right edge is 340 + 92 = 432, which leaves the same 16 px margin as on the left of the
    // panel.
    EXPECT_EQ (p.toplineButton.getBounds(), Rect (340, 10, 92, 26));
    EXPECT_TRUE (p.toplineButton.isVisible());

    MouseEvents mouse (p.toplineButton);
    mouse.click ({ 46.0f, 13.0f });
    EXPECT_FALSE (p.toplineButton.getToggleState());
    EXPECT_FALSE (processor().paramValues().topline);

    // The other direction: a change from the host must move the button back without a click.
    set ("topline", 1.0f);
    EXPECT_TRUE (p.toplineButton.getToggleState());
}

TEST_F (StylePanelTest, OpeningInArpeggioModeShowsThatLayoutAtOnce)
{
    set ("mode", arpeggio);
    auto& p = open();

    EXPECT_EQ (p.mode, arpeggio);
    EXPECT_EQ (p.modeSwitch.selected, arpeggio);
    EXPECT_EQ (p.modeSwitch.getBounds(), Rect (16, 8, 228, 30));
    expectArpeggioLayout();
    // The layout is checked before and after this tick, so a slide that only begins with the first
    // frame would be noticed too.
    EXPECT_FALSE (p.tickAnimations (frame)) << "nothing slides or fades in";
    expectArpeggioLayout();

    // The switch's underline starts under ARP.
    p.modeSwitch.tickAnimations (frame);
    // The indicator is measured in segments, so 2.0 is the third one. Reaching it in a single
    // frame means that it started there and did not slide.
    EXPECT_FLOAT_EQ (p.modeSwitch.indicator.value, 2.0f);
    EXPECT_FLOAT_EQ (p.modeSwitch.chosenAmounts[2].value, 1.0f);
    EXPECT_FALSE (p.modeSwitch.tickAnimations (frame));
}

TEST_F (StylePanelTest, HeldChordsToRhythmFadesTheNewControlsInAtTheirPlaces)
{
    auto& p = open();
    expectLayout ({ { &p.humanizeKnob, { 16, 86, 80, 88 } }, { &p.rerollButton, { 102, 101, 78, 26 } } },
                  { &p.rerollButton });
    EXPECT_FLOAT_EQ (p.heldHint.value, 1.0f);

    set ("mode", rhythm);
    // The mode is read before any frame has run: the change takes effect at once, and only the
    // controls' movement takes time.
    EXPECT_EQ (p.mode, rhythm);
    EXPECT_TRUE (p.tickAnimations (frame));

    // One frame in: the new controls are at their x already, still low and
    // faint; HUMANIZE and RE-ROLL are on their way right.
    for (auto* arriving : std::initializer_list<juce::Component*> { &p.rhythmBox, &p.gateKnob, &p.swingKnob })
    {
        const auto& r = record (*arriving);
        EXPECT_EQ (arriving->getX(), r.bounds.getX()) << arriving->getName();
        // A larger y is lower on the screen: arriving controls rise into place while they fade in.
        EXPECT_GT (arriving->getY(), r.bounds.getY()) << arriving->getName();
        EXPECT_LT (arriving->getAlpha(), 0.1f) << arriving->getName();
        EXPECT_TRUE (arriving->isVisible()) << arriving->getName();
    }
    EXPECT_GT (p.humanizeKnob.getX(), 16);
    // Strictly between the old place at 16 and the new one at 176, so the knob neither waits nor
    // jumps.
    EXPECT_LT (p.humanizeKnob.getX(), 176);
    EXPECT_EQ (p.humanizeKnob.getY(), 86) << "a control that stays does not sink";
    EXPECT_GT (p.rerollButton.getX(), 102);
    EXPECT_LT (p.heldHint.value, 1.0f);

    EXPECT_LT (settle(), 120);
    expectRhythmLayout();
}

TEST_F (StylePanelTest, ArpeggioToRhythmSinksTheLeavingControlsWhereTheyStand)
{
    set ("mode", arpeggio);
    auto& p = open();
    set ("mode", rhythm);

    // Halfway: one step of easing that covers exactly half the distance.
    p.tickAnimations (cb::Anim::timeConstant * std::log (2.0f));
    for (auto* leaving : std::initializer_list<juce::Component*> { &p.arpBox, &p.rateBox, &p.octavesKnob })
    {
        const auto& r = record (*leaving);
        // The easing leaves e^(-t/T) of the way, and t = T ln 2 leaves one half. The record's
        // alpha is then 0.5, the sink is 6 × 0.5 = 3 px, and the opacity shown is the square,
        // 0.25.
        EXPECT_NEAR (r.alpha.value, 0.5f, 1.0e-4f);
        EXPECT_EQ (leaving->getBounds(), r.bounds.translated (0, 3)) << leaving->getName() << ": half of 6 px down";
        EXPECT_NEAR (leaving->getAlpha(), 0.25f, 1.0e-3f) << leaving->getName();
        EXPECT_TRUE (leaving->isVisible());
    }
    EXPECT_EQ (p.rateBox.getPosition(), juce::Point<int> (220, 47));
    EXPECT_EQ (p.octavesKnob.getPosition(), juce::Point<int> (176, 89));

    // The rhythm pattern box rises in where the arpeggio box leaves.
    EXPECT_EQ (p.rhythmBox.getBounds(), Rect (16, 47, 196, 28));
    EXPECT_NEAR (p.rhythmBox.getAlpha(), 0.25f, 1.0e-3f);

    // Nearly gone: the leaving controls have sunk the full 6 px.
    for (int i = 0; i < 25; ++i)
        p.tickAnimations (frame);
    // The full sink has to be seen on a control that is still fading. If it were already hidden,
    // its position would say nothing about the movement.
    ASSERT_TRUE (p.rateBox.isVisible());
    // The box starts at y = 44, and 44 + 6 = 50. The fade is not quite over, but the position is
    // in whole pixels and has already arrived.
    EXPECT_EQ (p.rateBox.getPosition(), juce::Point<int> (220, 50));

    EXPECT_LT (settle(), 120);
    expectRhythmLayout();
    EXPECT_EQ (p.rateBox.getPosition(), juce::Point<int> (220, 50)) << "it stays where it vanished";
}

TEST_F (StylePanelTest, HostAutomationOfTheModeChangesTheLayout)
{
    auto& p = open();
    // Goes once round the three modes and then to arpeggio again, so its controls have to return
    // to the same rectangles after having been sunk and hidden.
    for (const auto target : { arpeggio, rhythm, heldChords, arpeggio })
    {
        set ("mode", (float) target);
        EXPECT_EQ (p.mode, target);
        EXPECT_EQ (p.modeSwitch.selected, target);
        settle();
        if (target == arpeggio)
            expectArpeggioLayout();
        else if (target == rhythm)
            expectRhythmLayout();
        else
        {
            expectLayout ({ { &p.humanizeKnob, { 16, 86, 80, 88 } }, { &p.rerollButton, { 102, 101, 78, 26 } } },
                  { &p.rerollButton });
            EXPECT_FLOAT_EQ (p.heldHint.value, 1.0f);
        }
    }
}

TEST_F (StylePanelTest, TheSwitchChangesTheModeInOneGestureAndIgnoresTheSelectedSegment)
{
    auto& p = open();
    // Lets the switch take up its starting state, so that the movement measured later comes from
    // the click.
    p.modeSwitch.tickAnimations (frame);
    ParameterLog log (*processor().apvts.getParameter ("mode"));
    MouseEvents mouse (p.modeSwitch);

    // The switch is 228 px wide, 76 px to a segment: x = 30 lies in the first, 114 in the middle
    // one and 200 in the last.
    mouse.click ({ 30.0f, 15.0f }); // CHORDS, already selected
    // Not even an empty gesture may appear, since a host could take begin and end for an edit.
    EXPECT_TRUE (log.events.empty());
    EXPECT_EQ (p.mode, heldChords);

    mouse.click ({ 200.0f, 15.0f }); // ARP
    // The value must lie between begin and end, which is how a host recognises one complete edit
    // by the user.
    EXPECT_EQ (log.events, (std::vector<std::string> { "begin", "value", "end" }));
    EXPECT_FLOAT_EQ (parameter ("mode"), 2.0f);
    EXPECT_EQ (p.mode, arpeggio);
    EXPECT_EQ (p.modeSwitch.selected, arpeggio);

    // The underline slides from CHORDS to ARP.
    p.modeSwitch.tickAnimations (frame);
    EXPECT_GT (p.modeSwitch.indicator.value, 0.0f);
    EXPECT_LT (p.modeSwitch.indicator.value, 2.0f);

    // Emptied so that the next comparison sees the events of the second click alone.
    log.events.clear();
    mouse.click ({ 114.0f, 15.0f }); // RHYTHM
    EXPECT_EQ (log.events, (std::vector<std::string> { "begin", "value", "end" }));
    EXPECT_EQ (p.mode, rhythm);
    settle();
    expectRhythmLayout();
}

TEST_F (StylePanelTest, ReRollChangesTheSeedAndTheHumanizedArpeggio)
{
    cb::StripSlot slot;
    slot.chord.quality = cb::Quality::Minor;
    processor().strip.add (slot);
    set ("mode", arpeggio);
    // The seed shows only when notes are humanized; at 0 the two takes would be equal whatever the
    // re-roll did.
    set ("humanize", 0.6f);
    // The slot was added to the strip directly, so the preview is rebuilt by hand before anything
    // is played.
    processor().rebuildPreview();

    auto& p = open();
    // Counts deliveries, not requests. It lives on the test's stack and so has to be removed from
    // the broadcaster before the test ends.
    struct Counter : juce::ChangeListener
    {
        int messages = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
    } counter;
    processor().changeBroadcaster.addChangeListener (&counter);

    const auto seedBefore = processor().seed;
    const auto before = playOnce();
    ASSERT_FALSE (before.empty());

    MouseEvents mouse (p.rerollButton);
    mouse.click ({ 39.0f, 13.0f });
    processor().changeBroadcaster.dispatchPendingMessages();

    EXPECT_NE (processor().seed, seedBefore);
    EXPECT_NE (processor().seed, 0u);
    EXPECT_EQ (counter.messages, 1);
    const auto after = playOnce();
    // Re-rolling may shift or reshape notes but must not add or drop any, so the counts agree
    // while the contents differ.
    EXPECT_EQ (after.size(), before.size()) << "the same notes, humanized differently";
    EXPECT_NE (after, before);

    // Every roll gives a fresh non-zero seed and broadcasts.
    std::set<uint32_t> seeds;
    for (int i = 0; i < 50; ++i)
    {
        mouse.click ({ 39.0f, 13.0f });
        // JUCE merges change messages that are still waiting into one. Dispatching after each
        // click keeps one delivery per roll, which the total of 1 + 50 = 51 relies on.
        processor().changeBroadcaster.dispatchPendingMessages();
        EXPECT_NE (processor().seed, 0u);
        seeds.insert (processor().seed);
    }
    // A random seed may repeat, so a few duplicates among the 50 rolls are allowed.
    EXPECT_GT (seeds.size(), 45u);
    EXPECT_EQ (counter.messages, 51);

    processor().changeBroadcaster.removeChangeListener (&counter);
}

TEST_F (StylePanelTest, APanelAtRestAsksForNoRepaint)
{
    set ("mode", rhythm);
    auto& p = open();
    // The switch gets one tick without elapsed time to publish its first state. The panel needs
    // none: its very first tick must already report rest.
    p.modeSwitch.tickAnimations (0.0f);
    EXPECT_FALSE (p.tickAnimations (frame));
    EXPECT_FALSE (p.modeSwitch.tickAnimations (frame));
}

TEST_F (StylePanelTest, ControlsThatChangeNothingInTheModeAndPatternAreDimmed)
{
    auto& p = open();
    const auto& rate = p.rateBox;
    const auto& gate = p.gateKnob;
    const auto& swing = p.swingKnob;
    const auto& octaves = p.octavesKnob;
    const auto& reroll = p.rerollButton;

    // One setting of the controls and the set of controls expected to be dimmed there. Only
    // controls visible in that mode may be listed, which the end of the loop checks.
    struct Case
    {
        Mode mode;
        int pattern; // rhythm or arpeggio pattern index
        int rateIndex;
        double humanize;
        std::set<const juce::Component*> dimmed;
    };
    // Three influences are combined: HUMANIZE at zero dims RE-ROLL in all modes, the rate decides
    // whether an arpeggio can swing, and some patterns ignore knobs altogether. The Push row sets
    // the 1/4 rate, which dims swing for an arpeggio, to show that it has no such effect in rhythm
    // mode.
    const Case cases[] {
        { heldChords, 0, 3, 0.0, { &reroll } },
        { heldChords, 0, 3, 0.5, {} },
        { rhythm, 0, 3, 0.0, { &reroll } },                          // Stabs
        { rhythm, 4, 0, 0.5, {} },                                   // Push; the rate is not shown
        { arpeggio, 0, 3, 0.5, {} },                                 // Cascade at 1/16
        { arpeggio, 0, 2, 0.5, { &swing } },                         // at 1/8T, which does not swing
        { arpeggio, 1, 0, 0.5, { &swing } },                         // Pendulum at 1/4
        { arpeggio, 2, 1, 0.5, {} },                                 // Broken Thirds at 1/8
        { arpeggio, 3, 3, 0.5, { &octaves } },                       // Octave Leap
        { arpeggio, 4, 3, 0.5, { &rate, &swing } },                  // Gallop
        { arpeggio, 5, 1, 0.5, { &rate, &swing } },                  // Syncopated 16ths
        { arpeggio, 6, 3, 0.5, { &rate, &gate, &swing, &octaves } }, // Strum
        { arpeggio, 6, 3, 0.0, { &rate, &gate, &swing, &octaves, &reroll } },
        { arpeggio, 0, 3, 0.0, { &reroll } },
    };

    MouseEvents modeClicks (p.modeSwitch);
    // Centres of the three 76 px segments, indexed by Mode.
    const float segmentCentres[] { 38.0f, 114.0f, 190.0f };
    for (const auto& c : cases)
    {
        // As a user sets it up: the switch, the pattern and rate menus, the HUMANIZE knob.
        modeClicks.click ({ segmentCentres[c.mode], 15.0f });
        // Neighbouring cases often share a mode, and the switch then ignores the click. Either way
        // the mode has to be right before the pattern menus are touched.
        ASSERT_EQ (p.mode, c.mode);
        if (c.mode == rhythm)
            p.rhythmBox.setSelectedId (c.pattern + 1, juce::sendNotificationSync);
        if (c.mode == arpeggio)
            p.arpBox.setSelectedId (c.pattern + 1, juce::sendNotificationSync);
        // Set in all modes, even where the box is hidden, so that a case does not inherit the rate
        // of the one before it.
        p.rateBox.setSelectedId (c.rateIndex + 1, juce::sendNotificationSync);
        p.humanizeKnob.slider.setValue (c.humanize, juce::sendNotificationSync);
        settle();

        // The label is built from what the processor holds, not from the table, so a failure also
        // reveals a setting that did not arrive.
        const auto values = processor().paramValues();
        const auto label = "mode " + std::to_string (values.mode) + ", rhythm " + std::to_string (values.rhythm)
                         + ", arp " + std::to_string (values.arp) + ", rate " + std::to_string (values.rate)
                         + ", humanize " + std::to_string (values.humanize);
        for (const auto& r : p.managed)
        {
            if (! r.shown)
                continue;
            const auto dimmed = c.dimmed.count (r.component) > 0;
            const auto opacity = dimmed ? StylePanel::dimmedOpacity : 1.0f;
            EXPECT_NEAR (r.component->getAlpha(), opacity, 0.5f / 255.0f) << label << ", control " << (int) r.control;
            // Dimming is a matter of opacity alone: the control stays enabled, so a value can be
            // prepared before the pattern that uses it is chosen.
            EXPECT_TRUE (r.component->isEnabled()) << label << ": still usable";
            EXPECT_TRUE (r.component->isVisible()) << label;
        }
        // The loop above skips hidden controls, so one wrongly listed in the table would go
        // unnoticed without this check.
        for (const auto* dimmedControl : c.dimmed)
            EXPECT_TRUE (dimmedControl->isVisible()) << label << ": only shown controls are listed";
    }
}

TEST_F (StylePanelTest, ADimmedControlEasesBackWhenItMattersAgain)
{
    set ("mode", arpeggio);
    auto& p = open();
    ASSERT_NEAR (p.rerollButton.getAlpha(), StylePanel::dimmedOpacity, 0.5f / 255.0f) << "HUMANIZE is off";

    // Turning HUMANIZE up lights RE-ROLL over a few frames, not at once.
    p.humanizeKnob.slider.setValue (0.3, juce::sendNotificationSync);
    EXPECT_TRUE (p.tickAnimations (frame));
    // The margins on both sides rule out a fade that has not started as well as one that jumped to
    // its end in a single frame.
    EXPECT_GT (p.rerollButton.getAlpha(), StylePanel::dimmedOpacity + 0.01f);
    EXPECT_LT (p.rerollButton.getAlpha(), 0.99f);
    EXPECT_LT (settle(), 120);
    // An exact comparison is possible here because full opacity is stored without rounding, unlike
    // the dimmed value.
    EXPECT_FLOAT_EQ (p.rerollButton.getAlpha(), 1.0f);

    // The host picks Strum: four controls dim, and they still take their values.
    set ("arp", 6.0f);
    settle();
    for (auto* inert : std::initializer_list<juce::Component*> { &p.rateBox, &p.gateKnob, &p.swingKnob, &p.octavesKnob })
        EXPECT_NEAR (inert->getAlpha(), StylePanel::dimmedOpacity, 0.5f / 255.0f) << inert->getName();
    // The gate is dimmed under Strum, yet moving its slider must still reach the parameter.
    p.gateKnob.slider.setValue (0.3, juce::sendNotificationSync);
    EXPECT_NEAR (parameter ("gate"), 0.3f, 1.0e-6f);
}
