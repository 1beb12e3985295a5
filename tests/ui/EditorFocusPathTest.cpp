#include "support/StandaloneEditorFixture.h"
#include "support/StandaloneInstance.h"
#include "ui/editor/VantorChordsEditor.h"
#include "ui/pads/PadGridPad.h"

#include <gtest/gtest.h>

#include <memory>

// The keyboard path through the editor: one Tab cycle, as JUCE's
// moveKeyboardFocusToSibling walks it from the focused component, in a
// window like the Standalone app's.
namespace
{
/** Where Tab (or Shift+Tab) goes from a focused component: JUCE's choice in
    moveKeyboardFocusToSibling, the traverser's next or, past the end, the
    first (or last) of the focus container's components. */
juce::Component* tabFrom (juce::Component& current, bool forwards = true)
{
    const auto traverser = current.createKeyboardFocusTraverser();
    if (auto* next = forwards ? traverser->getNextComponent (&current) : traverser->getPreviousComponent (&current))
        return next;
    const auto all = traverser->getAllComponents (current.findKeyboardFocusContainer());
    if (all.empty())
        return nullptr;
    return forwards ? all.front() : all.back();
}

class EditorFocusPathTest : public testing_support::StandaloneEditorFixture
{
protected:
    EditorFocusPathTest()
    {
        processor->strip = cb::toStrip (VantorChordsProcessor::library().entries[3]);
        processor->stripChanged();
        processor->history.editSeed (42u); // something to undo
        window.setContentNonOwned (editor.get(), true);
        editor->setVisible (true);
        editor->changeListenerCallback (nullptr);
        run (1.0);
    }


    void setHumanize (double value)
    {
        editor->style.humanizeKnob.slider.setValue (value, juce::sendNotificationSync);
        run (0.5);
    }

    /** The stops of one full cycle, from the editor itself. */
    std::vector<juce::Component*> cycle()
    {
        std::vector<juce::Component*> stops;
        for (auto* c = tabFrom (*editor); c != nullptr && (stops.empty() || c != stops.front()) && stops.size() < 200; c = tabFrom (*c))
            stops.push_back (c);
        return stops;
    }

};
} // namespace

TEST_F (EditorFocusPathTest, OneTabCycleGoesThroughTheEditorsControlsInScreenOrderEachWithItsRing)
{
    setHumanize (0.5); // RE-ROLL re-rolls something
    const auto stops = cycle();
    ASSERT_FALSE (stops.empty());

    // Neither the editor itself nor the window's own button is a stop: at
    // neither would a ring show or Return do anything.
    for (const auto* c : stops)
    {
        EXPECT_NE (c, editor.get());
        EXPECT_NE (c, &window.options);
    }

    // Left to right along the header (the Standalone's SOUND and TEMPO sit
    // between the wordmark and the undo button), then down the window.
    const auto& header = editor->header;
    std::vector<const juce::Component*> expected { &header.wordmark, &editor->standaloneBar->sound, &editor->standaloneBar->tempo,
                                                   &header.undoButton, &header.keysBox, &header.keyBox, &header.scaleBox,
                                                   &header.libraryButton };
    for (auto* pad : editor->pads.pads)
        expected.push_back (pad);
    expected.push_back (&editor->voicing.voiceLeadingButton);
    for (auto* knob : { &editor->voicing.voicingKnob, &editor->voicing.spreadKnob, &editor->voicing.octaveKnob,
                        &editor->voicing.complexityKnob })
        expected.push_back (&knob->slider);
    for (const juce::Component* c : { (const juce::Component*) &editor->style.modeSwitch, (const juce::Component*) &editor->style.toplineButton,
                                      (const juce::Component*) &editor->style.humanizeKnob.slider, (const juce::Component*) &editor->style.rerollButton })
        expected.push_back (c);
    // The strip: the play button and FOLLOW under it, the cards, DRAG MIDI.
    auto& strip = editor->strip;
    for (const juce::Component* c : { (const juce::Component*) &strip.playButton, (const juce::Component*) &strip.followButton,
                                      (const juce::Component*) &strip.cardsFocus, (const juce::Component*) &strip.dragButton })
        expected.push_back (c);
    std::vector<const juce::Component*> seen;
    for (const auto* c : stops)
        if (std::find (expected.begin(), expected.end(), c) != expected.end())
            seen.push_back (c);
    EXPECT_EQ (seen, expected);

    // Every stop shows its ring, whole, inside the window.
    auto& ring = editor->focusRing;
    for (auto* c : stops)
    {
        SCOPED_TRACE (c->getTitle().toStdString() + " " + c->getName().toStdString());
        EXPECT_EQ (ring.ringFor (c), c);
        for (int i = 0; i < 30; ++i)
            ring.follow (c, (float) frame);
        const auto inside = ring.getLocalBounds().toFloat().reduced (FocusRing::thickness / 2.0f);
        EXPECT_TRUE (inside.contains (ring.ringBounds())) << ring.ringBounds().toString();
        // Round the control, or round the part of it that it names.
        const auto* part = dynamic_cast<const FocusRingArea*> (c);
        const auto outlined = part != nullptr ? part->focusRingArea() : c->getLocalBounds().toFloat();
        EXPECT_TRUE (ring.ringBounds().contains (ring.getLocalArea (c, outlined).reduced (FocusRing::gap)));
    }

    // Shift+Tab goes the same way back; from the editor it starts at the end.
    EXPECT_EQ (tabFrom (*editor, false), stops.back());
    EXPECT_EQ (tabFrom (*stops.front(), false), stops.back());
    for (size_t i = 1; i < stops.size(); ++i)
        EXPECT_EQ (tabFrom (*stops[i], false), stops[i - 1]);
}

TEST_F (EditorFocusPathTest, RerollIsAStopOnlyWhileItRerollsSomething)
{
    const auto isStop = [this]
    {
        const auto stops = cycle();
        return std::find (stops.begin(), stops.end(), &editor->style.rerollButton) != stops.end();
    };

    setHumanize (0.0);
    ASSERT_TRUE (editor->style.rerollButton.isShowing() || editor->style.rerollButton.isVisible());
    EXPECT_FALSE (isStop()) << "greyed with HUMANIZE off, it would change nothing heard";
    setHumanize (0.3);
    EXPECT_TRUE (isStop());
    setHumanize (0.0);
    EXPECT_FALSE (isStop());

    // Dimmed controls that still set their parameter stay stops.
    const auto stops = cycle();
    EXPECT_NE (std::find (stops.begin(), stops.end(), &editor->style.humanizeKnob.slider), stops.end());
}

TEST_F (EditorFocusPathTest, ThePlayButtonTheCardsAndDragMidiTakeReturnAndShowTheirRing)
{
    auto& strip = editor->strip;
    auto& ring = editor->focusRing;
    const auto ringAround = [&] (juce::Component& c)
    {
        for (int i = 0; i < 30; ++i)
            ring.follow (&c, (float) frame);
        return ring.ringBounds();
    };

    // The play button: Return plays and stops.
    const auto block = [this]
    {
        juce::AudioBuffer<float> buffer (processor->getTotalNumOutputChannels(), 64);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    };
    EXPECT_TRUE (strip.playButton.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    block();
    EXPECT_TRUE (processor->engine.isPlaying());
    EXPECT_TRUE (strip.playButton.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    block();
    EXPECT_FALSE (processor->engine.isPlaying());

    // The cards: the ring goes round the selected card, or all of them.
    strip.setSelected (-1);
    EXPECT_EQ (ringAround (strip.cardsFocus), ring.getLocalArea (&strip.cardsFocus, strip.cardsFocus.getLocalBounds().toFloat()).expanded (FocusRing::gap));
    strip.setSelected (1);
    EXPECT_EQ (ringAround (strip.cardsFocus), ring.getLocalArea (&strip, strip.cardRects (1).body).expanded (FocusRing::gap));
    // Return opens the chord editor on the selected card, as a double-click does.
    EXPECT_TRUE (strip.cardsFocus.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (strip.chordEditorIndex(), 1);
    strip.closeChordEditor (true);
    strip.setSelected (-1);
    EXPECT_FALSE (strip.cardsFocus.keyPressed (juce::KeyPress (juce::KeyPress::returnKey))) << "no card to open";

    // DRAG MIDI: nothing can be dragged from the keyboard; Return asks where
    // to write the file, as EXPORT does.
    juce::File suggested;
    editor->library.userActions().chooseExportFile = [&] (const juce::File& file, std::function<void (const juce::File&)>) { suggested = file; };
    EXPECT_TRUE (strip.dragButton.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (suggested.hasFileExtension ("mid")) << suggested.getFullPathName();
}
