/*
 * Carries the strip's content out to the host as a file. start begins a JUCE drag with a label
 * picture, prepare writes the file for a drag description and adds its path to the list, and tick
 * times and fades the notice that a failed write leaves.
 */
#include "ui/strip/StripHostDrag.h"

#include "plugin/MidiExport.h"
#include "plugin/VantorChordsProcessor.h"
#include "ui/strip/DragLabel.h"
#include "ui/widgets/PixelScale.h"

StripHostDrag::StripHostDrag (juce::Component& stripComponent, VantorChordsProcessor& owner)
    : strip (stripComponent), processor (owner)
{
}

ChordNameFit::Fit StripHostDrag::fitLabel (const juce::String& label)
{
    return DragLabel::fit (label);
}

void StripHostDrag::start (const juce::var& description, const juce::String& label, juce::Component& source)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (&strip);
    if (container == nullptr)
        return;

    // The false keeps the label picture inside the container rather than in a desktop window of
    // its own.
    container->startDragging (description, &source, labelImage (label, dynamic_cast<juce::Component*> (container)), false,
                              nullptr, nullptr);
}

juce::ScaledImage StripHostDrag::labelImage (const juce::String& label, const juce::Component* shownIn) const
{
    // Drawn at the pixels it covers on screen (at least twice its size). It
    // is shown inside the drag container, which the editor's size does not
    // scale, so it is handed over at the strip's scale relative to that.
    const auto scale = juce::jmax (2.0f, PixelScale::of (strip));
    // A strip shown at 1.5 in a container at 1 gives 1.5; without a container the strip's own
    // scale is used.
    const auto relative = juce::Component::getApproximateScaleFactorForComponent (&strip)
                        / (shownIn != nullptr ? juce::Component::getApproximateScaleFactorForComponent (shownIn) : 1.0f);
    return DragLabel::image (label, scale, relative);
}

bool StripHostDrag::prepare (const juce::var& description, juce::StringArray& files)
{
    const auto drag = cb::writeDragFile (description, processor.strip, processor.paramValues(), processor.seed,
                                         processor.exportTempo(), cb::DragFileFolder::forUser());
    // Tested apart from written(): a problem is shown whether or not there is a file, and only a
    // written file is handed over.
    if (drag.problem.isNotEmpty())
        showProblem (drag.problem);
    if (! drag.written())
        return false;

    files.add (drag.file.getFullPathName());
    return true;
}

void StripHostDrag::showProblem (const juce::String& problem)
{
    refusal = problem;
    // A new problem restarts the full time, even while an earlier notice shows.
    problemTimer = problemSeconds;
    noticeAmount.target = 1.0f;
    strip.repaint();
}

bool StripHostDrag::tick (float dt)
{
    if (problemTimer > 0.0f)
    {
        problemTimer -= dt;
        // The text is kept, so it can still be drawn while the notice fades.
        if (problemTimer <= 0.0f)
            noticeAmount.target = 0.0f;
    }
    return noticeAmount.tick (dt);
}
