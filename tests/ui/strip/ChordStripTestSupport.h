#pragma once

#include "plugin/PlaybackHarness.h"
#include "support/MouseEvents.h"
#include "ui/strip/ChordStrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// A chord strip in a window-sized drag container, against the real
// processor and engine, for the tests of its cards.
namespace chord_strip_testing
{
/** A window-sized drag container with the strip at the bottom, as in the editor. */
struct Window : juce::Component, juce::DragAndDropContainer
{
};

inline cb::StripSlot slot (int rootOffset, cb::Quality quality, const char* roman, double bars = 1.0, int bass = -1)
{
    cb::StripSlot s;
    s.chord.rootOffset = rootOffset;
    s.chord.quality = quality;
    s.chord.bassOffset = bass;
    s.chord.roman = roman;
    s.lengthBars = bars;
    return s;
}

inline juce::var padPayload (int root, int quality, int bass, const char* roman, const char* name)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("padChord", true);
    object->setProperty ("root", root);
    object->setProperty ("quality", quality);
    object->setProperty ("bass", bass);
    object->setProperty ("roman", roman);
    object->setProperty ("name", name);
    return juce::var (object);
}

/** The pitches a block turned on, and those it turned off, in ascending order. */
struct Sounded
{
    std::vector<int> on, off;
};

inline Sounded sounded (const std::vector<testing_support::Written>& block)
{
    Sounded s;
    for (const auto& w : block)
        (w.on ? s.on : s.off).push_back (w.pitch);
    std::sort (s.on.begin(), s.on.end());
    std::sort (s.off.begin(), s.off.end());
    return s;
}

/** A screen for the length of a test when there is none (a headless run),
    so that JUCE can place popup menus; it goes again afterwards. */
class StandInDisplay
{
public:
    StandInDisplay()
    {
        auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
        if (displays.getPrimaryDisplay() != nullptr)
            return;
        juce::Displays::Display screen;
        screen.isMain = true;
        screen.totalArea = screen.userArea = { 0, 0, 1920, 1080 };
        screen.scale = 1.0;
        screen.dpi = 96.0;
        displays.displays.add (screen);
        added = true;
    }

    ~StandInDisplay()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        if (added)
            const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()).displays.clear();
    }

private:
    bool added = false;
    JUCE_DECLARE_NON_COPYABLE (StandInDisplay)
};

class ChordStripCardsTest : public ::testing::Test
{
public:
    ChordStripCardsTest()
    {
        window.setSize (900, 560);
        window.addAndMakeVisible (strip);
        strip.setBounds (0, 472, 900, 88);
    }

    /** The strip holds these slots (I, IV, V, vi in C major unless given). */
    void fill (std::vector<cb::StripSlot> slots = { slot (0, cb::Quality::Major, "I"), slot (5, cb::Quality::Major, "IV"),
                                                    slot (7, cb::Quality::Major, "V"), slot (9, cb::Quality::Minor, "vi") })
    {
        processor().strip.slots.clear();
        for (const auto& s : slots)
            processor().strip.add (s);
        processor().stripChanged();
        strip.refresh();
        tick();
    }

    void tick (float seconds = 0.0f)
    {
        strip.tickAnimations (0.0f);
        for (auto t = 0.0f; t < seconds; t += 1.0f / 60.0f)
            strip.tickAnimations (1.0f / 60.0f);
    }

    void setParameter (const char* id, float value)
    {
        auto* parameter = processor().apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    VantorChordsProcessor& processor() { return host.processor; }

    std::vector<std::string> romans()
    {
        std::vector<std::string> out;
        for (const auto& s : processor().strip.slots)
            out.push_back (s.chord.roman);
        return out;
    }

    /** Points on card i, in the strip's coordinates. */
    juce::Point<float> body (int i) const { return { strip.cards()[(size_t) i].x.value + strip.cards()[(size_t) i].w.value / 2.0f, 30.0f }; }
    juce::Point<float> pill (int i) const { return { strip.cards()[(size_t) i].x.value + 20.0f, 55.0f }; }

    juce::DragAndDropTarget::SourceDetails drag (const juce::var& payload, float x)
    {
        return { payload, nullptr, { juce::roundToInt (x), 44 } };
    }

    /** The mouse's right button pressed and released on the strip. */
    void rightClick (juce::Point<float> p)
    {
        const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
        strip.mouseDown (mouse.at (p, false, right));
        strip.mouseUp (mouse.at (p, false, right));
    }

    /** A double-click with the left button, as JUCE delivers it: press,
        release, press, the double-click, and a release that counts two clicks. */
    void doubleClick (juce::Point<float> p)
    {
        mouse.click (p);
        mouse.down (p);
        strip.mouseDoubleClick (secondClick (p));
        strip.mouseUp (secondClick (p));
    }

    juce::MouseEvent secondClick (juce::Point<float> p)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &strip, &strip, now, p, now, 2, false };
    }

    StandInDisplay display;
    testing_support::Host host;
    ChordStrip strip { host.processor };
    Window window;
    MouseEvents mouse { strip };
};
} // namespace chord_strip_testing
