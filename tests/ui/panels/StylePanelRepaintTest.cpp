#include "plugin/VantorChordsProcessor.h"
#include "support/MouseEvents.h"
#include "ui/editor/VantorChordsEditor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// What a mode change on the style panel asks the window to repaint: the
// controls that move, the switch and the held-chords line, never the parts
// of the panel that stay as they are.
namespace
{
constexpr double frame = 1.0 / 60.0;

/** Set as the editor's cached image, sees every repaint that reaches the
    editor, in its coordinates, as a window would collect them. */
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    explicit RepaintRecorder (juce::Component& target) : owner (target) {}

    void paint (juce::Graphics&) override {}
    void releaseResources() override {}
    bool invalidateAll() override { return invalidate (owner.getLocalBounds()); }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        region.add (area);
        return false;
    }

    juce::Component& owner;
    juce::RectangleList<int> region;
};

struct ModeClick
{
    const char* label;
    int from;    // the mode before the click
    int segment; // the segment clicked
};

void PrintTo (const ModeClick& c, std::ostream* os)
{
    *os << c.label;
}

class StylePanelRepaint : public ::testing::TestWithParam<ModeClick>
{
protected:
    StylePanelRepaint()
    {
        editor.setVisible (true); // hidden components drop their repaints
        editor.setCachedComponentImage (recorder = new RepaintRecorder (editor));
    }

    void runFrames (int frames)
    {
        for (int i = 0; i < frames; ++i)
            editor.frameCallback (now += frame);
    }

    /** A rectangle of the style panel in the editor's coordinates. */
    juce::Rectangle<int> inEditor (juce::Rectangle<int> panelArea)
    {
        return editor.getLocalArea (&editor.style, panelArea);
    }

    VantorChordsProcessor processor;
    VantorChordsEditor editor { processor };
    RepaintRecorder* recorder = nullptr; // owned by the editor
    double now = 10.0;
};
} // namespace

TEST_P (StylePanelRepaint, AModeClickRepaintsWhatMovesAndNotTheRestOfThePanel)
{
    const auto& c = GetParam();
    auto& style = editor.style;
    auto* mode = processor.apvts.getParameter ("mode");
    mode->setValueNotifyingHost (mode->convertTo0to1 ((float) c.from));
    runFrames (120);
    ASSERT_EQ (style.mode, c.from) << c.label;

    std::vector<juce::Rectangle<int>> before;
    for (const auto& record : style.managed)
        before.push_back (record.component->getBounds());

    recorder->region.clear();
    const auto segmentWidth = (float) style.modeSwitch.getWidth() / 3.0f;
    MouseEvents (style.modeSwitch).click ({ segmentWidth * ((float) c.segment + 0.5f), 12.0f });
    ASSERT_EQ (style.mode, c.segment) << c.label;

    // Frame by frame: the TOP LINE button and the panel's right end stay as
    // they are and are never repainted.
    const auto still = inEditor (style.toplineButton.getBounds());
    for (int i = 0; i < 90; ++i)
    {
        recorder->region.clear();
        runFrames (1);
        EXPECT_FALSE (recorder->region.intersects (still)) << c.label << ", frame " << i;

        // Every control that moved in this frame is repainted where it was and where it is.
        for (size_t k = 0; k < style.managed.size(); ++k)
        {
            const auto after = style.managed[k].component->getBounds();
            if (after != before[k] && style.managed[k].component->isVisible())
            {
                EXPECT_TRUE (recorder->region.containsRectangle (inEditor (before[k])))
                    << c.label << ", frame " << i << ": " << style.managed[k].component->getName();
                EXPECT_TRUE (recorder->region.containsRectangle (inEditor (after)))
                    << c.label << ", frame " << i << ": " << style.managed[k].component->getName();
            }
            before[k] = after;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Modes, StylePanelRepaint,
                          ::testing::Values (ModeClick { "held chords to rhythm", 0, 1 },
                                             ModeClick { "rhythm to arpeggio", 1, 2 },
                                             ModeClick { "arpeggio to held chords", 2, 0 }),
                          [] (const ::testing::TestParamInfo<ModeClick>& modeCase) { return std::to_string (modeCase.index); });
