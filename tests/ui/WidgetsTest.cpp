/*
 * Runs the animated widgets without a window: a test sets a state, steps tickAnimations by hand
 * and reads the outcome from component properties or from the widgets' own animation fields. The
 * result of a tick says whether a repaint is wanted, so the tests check both the published value
 * and that a settled widget returns false. First ticks are kept apart from later ones, because a
 * first tick may jump to a state that later ticks ease towards. Drags are simulated by calling the
 * slider's mouse handlers, since a held slider shows new values differently.
 */
#include "ui/theme/LnfProps.h"
#include "ui/widgets/AnimatedComboBox.h"
#include "ui/widgets/AnimatedTextButton.h"
#include "ui/widgets/GlowSlider.h"
#include "ui/widgets/LabelledKnob.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Seconds per tick, so the loops of 120 and 90 ticks below stand for 2 and 1.5 seconds.
constexpr float frame = 1.0f / 60.0f;

// Reads a published property as a number. One that has not been set is a void var, which converts
// to 0.0.
double prop (const juce::Component& c, const juce::Identifier& id)
{
    return (double) c.getProperties()[id];
}

// A mouse event on a component as its own handlers receive it. Enough to run
// a slider's drag gesture without a window.
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> p)
{
    // The event and its mouse-down share one time and one position, so the slider sees a press
    // without any movement.
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), p,
             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &c, &c, now, p, now, 1, false };
}

// Keeps a slider in its dragged state for one scope: the constructor presses and the destructor
// releases. The slider is held by reference and must outlive the gesture.
struct DragGesture
{
    explicit DragGesture (juce::Slider& s) : slider (s) { slider.mouseDown (mouseAt (slider, centre())); }
    ~DragGesture() { slider.mouseUp (mouseAt (slider, centre())); }
    juce::Point<float> centre() const { return slider.getLocalBounds().getCentre().toFloat(); }
    juce::Slider& slider;
};

juce::String twoDecimals (double v)
{
    return juce::String (v, 2);
}
} // namespace

TEST (Widgets, ConstructorsPublishTheirFixedProperties)
{
    AnimatedComboBox box ("KEY");
    EXPECT_EQ (box.getProperties()[LnfProps::prefix].toString(), "KEY");
    EXPECT_EQ (prop (box, LnfProps::hover), 0.0);

    AnimatedTextButton button ("LIBRARY");
    EXPECT_EQ (button.getButtonText(), "LIBRARY");
    EXPECT_EQ (button.getName(), "LIBRARY");
    EXPECT_EQ (prop (button, LnfProps::hover), 0.0);
    EXPECT_EQ (prop (button, LnfProps::on), 0.0);

    GlowSlider slider;
    EXPECT_EQ (prop (slider, LnfProps::glow), 0.0);
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    const auto rotary = slider.getRotaryParameters();
    // JUCE measures clockwise from the top: 1.25 pi is 225 degrees, at the lower left, and 2.75 pi
    // is 495, at the lower right, which makes a sweep of 270 degrees.
    EXPECT_FLOAT_EQ (rotary.startAngleRadians, juce::MathConstants<float>::pi * 1.25f);
    EXPECT_FLOAT_EQ (rotary.endAngleRadians, juce::MathConstants<float>::pi * 2.75f);
    EXPECT_TRUE (rotary.stopAtEnd);
}

TEST (Widgets, ButtonSnapsEnablementOnTheFirstTickAndEasesTheRest)
{
    AnimatedTextButton button ("LIBRARY");
    button.setEnabled (false);
    button.setToggleState (true, juce::dontSendNotification);

    // The button was disabled before it ever ticked, so this tick takes that state over whole,
    // while the toggle set alongside it only starts to move.
    EXPECT_TRUE (button.tickAnimations (frame));
    EXPECT_EQ (prop (button, LnfProps::enabled), 0.0); // no fade-out on opening
    const auto on = prop (button, LnfProps::on);
    EXPECT_GT (on, 0.0);
    EXPECT_LT (on, 0.5); // the toggle eases in
    EXPECT_EQ (prop (button, LnfProps::down), 0.0);

    button.setEnabled (true);
    EXPECT_TRUE (button.tickAnimations (frame));
    EXPECT_GT (prop (button, LnfProps::enabled), 0.0);
    EXPECT_LT (prop (button, LnfProps::enabled), 0.5);

    // Two seconds let the easing land exactly on its targets, which the equality checks below
    // depend on.
    for (int i = 0; i < 120; ++i)
        button.tickAnimations (frame);
    EXPECT_FALSE (button.tickAnimations (frame)); // at rest: nothing to repaint
    EXPECT_EQ (prop (button, LnfProps::on), 1.0);
    EXPECT_EQ (prop (button, LnfProps::enabled), 1.0);
    EXPECT_EQ (prop (button, LnfProps::hover), 0.0);
}

TEST (Widgets, ComboBoxAtRestAsksForNoRepaint)
{
    // The constructor already published the resting hover, so an unhovered
    // box never repaints from the frame clock; a stale value is corrected.
    AnimatedComboBox box ("SCALE");
    EXPECT_FALSE (box.tickAnimations (frame));
    // Overwrites the published property only. The box itself is still unhovered, so the next tick
    // finds a mismatch and publishes 0.0 again.
    box.getProperties().set (LnfProps::hover, 0.6);
    EXPECT_TRUE (box.tickAnimations (frame));
    EXPECT_EQ (prop (box, LnfProps::hover), 0.0);
}

TEST (Widgets, SliderPositionSnapsFirstThenEasesHostChanges)
{
    GlowSlider slider;
    slider.setRange (0.0, 1.0, 0.0);
    slider.setValue (0.75, juce::dontSendNotification);

    EXPECT_TRUE (slider.tickAnimations (frame));
    EXPECT_DOUBLE_EQ (prop (slider, LnfProps::pos), 0.75);
    EXPECT_EQ (prop (slider, LnfProps::enabled), 1.0);
    EXPECT_EQ (prop (slider, LnfProps::glow), 0.0);

    // A change from the host or automation glides.
    slider.setValue (0.25, juce::dontSendNotification);
    EXPECT_TRUE (slider.tickAnimations (frame));
    const auto eased = prop (slider, LnfProps::pos);
    EXPECT_LT (eased, 0.75);
    // The way from 0.75 to 0.25 is 0.5 long; staying above 0.6 means one frame covered less than
    // 0.15 of it.
    EXPECT_GT (eased, 0.6);
}

TEST (Widgets, DraggingAContinuousSliderShowsItsValueAtOnceButSteppedOnesGlide)
{
    struct Case
    {
        // 0.0 makes the slider continuous; 0.25 leaves it the five stops 0, 0.25, 0.5, 0.75 and 1.
        double interval;
        bool snaps;
    };
    for (const auto c : { Case { 0.0, true }, Case { 0.25, false } })
    {
        GlowSlider slider;
        slider.setBounds (0, 0, 56, 56);
        slider.setRange (0.0, 1.0, c.interval);
        slider.setValue (0.0, juce::dontSendNotification);
        // Uses up the first tick, which snaps in any case. Without it the jump below could not be
        // put down to the drag.
        slider.tickAnimations (frame);

        {
            DragGesture drag (slider);
            EXPECT_TRUE (slider.isBeingDragged());
            slider.setValue (1.0, juce::sendNotificationSync);
            slider.tickAnimations (frame);
            if (c.snaps)
            {
                EXPECT_DOUBLE_EQ (prop (slider, LnfProps::pos), 1.0);
            }
            else
            {
                EXPECT_LT (prop (slider, LnfProps::pos), 0.5);
            }
        }
        // The gesture's destructor has sent the mouse-up by now.
        EXPECT_FALSE (slider.isBeingDragged());
    }
}

TEST (LabelledKnob, ValueTextCrossFadesExceptWhileAContinuousKnobIsDragged)
{
    LabelledKnob knob ("GATE");
    knob.setBounds (0, 0, 80, 86);
    knob.slider.setRange (0.0, 1.0, 0.0);
    knob.slider.setValue (0.5, juce::dontSendNotification);
    knob.format = twoDecimals;

    // The first tick picks up a value that arrived without a listener call.
    knob.tickAnimations (frame);
    // The value was set silently and before the format existed, so this text can only come from
    // the tick.
    EXPECT_EQ (knob.valueText.to, "0.50");
    EXPECT_EQ (knob.valueText.mix.value, 1.0f);

    // A change from the host cross-fades.
    knob.slider.setValue (0.25, juce::sendNotificationSync);
    // The listener call alone starts the fade: the old text moves to "from" and the mix returns to
    // 0 before any tick runs.
    EXPECT_EQ (knob.valueText.from, "0.50");
    EXPECT_EQ (knob.valueText.to, "0.25");
    EXPECT_EQ (knob.valueText.mix.value, 0.0f);
    for (int i = 0; i < 90; ++i)
        knob.tickAnimations (frame);
    EXPECT_EQ (knob.valueText.mix.value, 1.0f);

    // Dragging updates the read-out instantly.
    {
        DragGesture drag (knob.slider);
        knob.slider.setValue (0.9, juce::sendNotificationSync);
        EXPECT_EQ (knob.valueText.to, "0.90");
        // Both texts are the new one and the mix is complete, so nothing of "0.25" is left to fade
        // out.
        EXPECT_EQ (knob.valueText.from, "0.90");
        EXPECT_EQ (knob.valueText.mix.value, 1.0f);
    }
}

TEST (LabelledKnob, TicksItsTextsAndHighlightAndRestsWhenSettled)
{
    LabelledKnob knob ("SPREAD");
    EXPECT_EQ (knob.label.to, "SPREAD");
    EXPECT_EQ (knob.label.mix.value, 1.0f);
    EXPECT_FALSE (knob.tickAnimations (frame)); // no format, nothing moving

    knob.highlight.target = 1.0f;
    EXPECT_TRUE (knob.tickAnimations (frame));
    knob.label.set ("WIDTH", true);
    for (int i = 0; i < 90; ++i)
        knob.tickAnimations (frame);
    EXPECT_EQ (knob.highlight.value, 1.0f);
    EXPECT_EQ (knob.label.mix.value, 1.0f);
    EXPECT_FALSE (knob.tickAnimations (frame));
}

TEST (LabelledKnob, RotaryKeepsItsSizeCentredAtTheTop)
{
    LabelledKnob knob ("OCTAVE");
    bool self = true, children = false;
    // Both flags start as the opposite of what is expected, so the checks pass only if the call
    // writes them.
    knob.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);

    knob.setBounds (0, 0, 100, 90);
    // Centred across: (100 - 56) / 2 = 22. The spare height of 34 px stays below the rotary.
    EXPECT_EQ (knob.slider.getBounds(), juce::Rectangle<int> (22, 0, 56, 56));

    knob.knobSize = 40;
    knob.setBounds (0, 0, 100, 20); // shorter than the rotary: clipped top and bottom
    knob.resized();
    // Across, (100 - 40) / 2 = 30. Down, (20 - 40) / 2 = -10, so 10 px are cut off at each end and
    // the rotary is not shrunk.
    EXPECT_EQ (knob.slider.getBounds(), juce::Rectangle<int> (30, -10, 40, 40));
}
