#include "plugin/EditHistory.h"

#include "plugin/VantorChordsProcessor.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

/** One step: the strip and seed before and after, and the parameters it moves. */
class EditHistory::Step : public juce::UndoableAction
{
public:
    explicit Step (EditHistory& owner) : history (owner) {}

    bool perform() override
    {
        for (const auto& change : parameters)
            history.applyParameter (change.index, change.to);
        if (after)
            history.applyContent (*after);
        history.applied();
        return true;
    }

    bool undo() override
    {
        for (auto it = parameters.rbegin(); it != parameters.rend(); ++it)
            history.applyParameter (it->index, it->from);
        if (before)
            history.applyContent (*before);
        history.applied();
        return true;
    }

    // Every step counts one, so the manager's unit limit is a step limit.
    int getSizeInUnits() override { return 1; }

    /** Edits inside one gesture join: the first before, the last after. */
    juce::UndoableAction* createCoalescedAction (juce::UndoableAction* nextAction) override
    {
        auto* next = dynamic_cast<Step*> (nextAction);
        if (next == nullptr)
            return nullptr;

        // The manager offers the next step, already performed, while the transaction is open. A
        // parameter found in both steps keeps its first from and takes the last to: 0.2 to 0.5
        // joined with 0.5 to 0.8 gives 0.2 to 0.8.
        auto joined = std::make_unique<Step> (history);
        joined->before = before ? before : next->before;
        joined->after = next->after ? next->after : after;
        joined->parameters = parameters;
        for (const auto& change : next->parameters)
        {
            auto found = std::find_if (joined->parameters.begin(), joined->parameters.end(),
                                       [&] (const ParameterChange& c) { return c.index == change.index; });
            if (found != joined->parameters.end())
                found->to = change.to;
            else
                joined->parameters.push_back (change);
        }
        return joined.release();
    }

    std::optional<Content> before, after;
    std::vector<ParameterChange> parameters;

private:
    EditHistory& history;
};

EditHistory::EditHistory (VantorChordsProcessor& owner) : processor (owner)
{
    const auto& parameters = processor.getParameters();
    // Both arrays get their size before listening starts, since the gesture callback indexes them
    // by parameter.
    parameterGestureDepth.assign ((size_t) parameters.size(), 0);
    parameterGestureStart.assign ((size_t) parameters.size(), 0.0f);
    for (auto* parameter : parameters)
        parameter->addListener (this);
}

EditHistory::~EditHistory()
{
    for (auto* parameter : processor.getParameters())
        parameter->removeListener (this);
}

EditHistory::Content EditHistory::current() const
{
    return { processor.strip, processor.seed };
}

void EditHistory::record (std::unique_ptr<Step> step)
{
    // Outside a gesture each step opens its own transaction. Inside one, the transaction begun by
    // beginGesture stays open and the manager merges the step into the last one through
    // createCoalescedAction. perform takes ownership and runs the step at once.
    if (gestureDepth == 0)
        manager.beginNewTransaction();
    manager.perform (step.release());
}

void EditHistory::editStrip (const cb::Strip& after)
{
    // Nothing to undo; the edit still ends in a rebuild, as every edit does.
    if (after == processor.strip)
    {
        applied();
        return;
    }

    auto step = std::make_unique<Step> (*this);
    step->before = current();
    step->after = Content { after, processor.seed };
    record (std::move (step));
}

void EditHistory::editSeed (uint32_t after)
{
    if (after == processor.seed)
    {
        applied();
        return;
    }

    auto step = std::make_unique<Step> (*this);
    step->before = current();
    step->after = Content { processor.strip, after };
    record (std::move (step));
}

void EditHistory::editStripAndParameter (const cb::Strip& after, juce::RangedAudioParameter& parameter, float normalisedValue)
{
    auto step = std::make_unique<Step> (*this);
    step->before = current();
    step->after = Content { after, processor.seed };
    // The start value is read here because record, further down, is what moves the parameter. One
    // already at the target is left out of the step.
    if (parameter.getValue() != normalisedValue)
        step->parameters.push_back ({ parameter.getParameterIndex(), parameter.getValue(), normalisedValue });
    if (step->parameters.empty() && after == processor.strip)
    {
        applied();
        return;
    }
    record (std::move (step));
}

void EditHistory::beginGesture()
{
    if (gestureDepth++ == 0)
        manager.beginNewTransaction();
}

void EditHistory::endGesture()
{
    // Held at 0 against an end without a begin: at -1 the next beginGesture would not open a
    // transaction.
    gestureDepth = juce::jmax (0, gestureDepth - 1);
}

void EditHistory::cancelGesture()
{
    endGesture();
    // If the gesture made no edit, its transaction is still only pending and the manager undoes
    // nothing, so the step before the gesture stays.
    if (gestureDepth == 0)
        manager.undoCurrentTransactionOnly();
}

bool EditHistory::undo()
{
    return manager.undo();
}

bool EditHistory::redo()
{
    return manager.redo();
}

void EditHistory::clear()
{
    manager.clearUndoHistory();
}

int EditHistory::undoableSteps() const
{
    return manager.getUndoDescriptions().size();
}

void EditHistory::applyContent (const Content& content)
{
    processor.strip = content.strip;
    processor.seed = content.seed;
}

void EditHistory::applyParameter (int index, float normalisedValue)
{
    auto* parameter = processor.getParameters()[index];
    if (parameter == nullptr || parameter->getValue() == normalisedValue)
        return;

    // The gesture calls below come straight back to parameterGestureChanged, which ignores them
    // while applying is set; otherwise an undo would record a new step. The setter restores the
    // old value on leaving.
    const juce::ScopedValueSetter<bool> ignoringOwnGestures (applying, true);
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalisedValue);
    parameter->endChangeGesture();
}

void EditHistory::applied()
{
    // A gesture that just ended is recorded from inside JUCE's parameter
    // listener lock, which host automation on the audio thread waits for:
    // its value is already set and has marked the parameters dirty, so the
    // coalescing timer rebuilds the preview.
    if (recordingGesture)
        return;
    // The same path as every edit: the preview, a playing strip and the saved state follow.
    processor.stripChanged();
}

int EditHistory::followSlot (const cb::Strip& before, const cb::Strip& after, int index)
{
    const auto count = (int) after.slots.size();
    if (index < 0 || index >= (int) before.slots.size())
        return index < count ? index : -1;

    const auto& slot = before.slots[(size_t) index];
    if (index < count && after.slots[(size_t) index] == slot)
        return index;

    // The nearest place that holds the same chord slot: the card moved.
    auto best = -1;
    // The strict comparison gives ties to the lower index. Moving the first card of A, B, C to the
    // end gives B, C, A: index 0 now holds B, and A is found at 2.
    for (int i = 0; i < count; ++i)
        if (after.slots[(size_t) i] == slot && (best < 0 || std::abs (i - index) < std::abs (best - index)))
            best = i;
    if (best >= 0)
        return best;

    // No equal slot is left, as when the card was edited in place.
    return index < count ? index : -1;
}

void EditHistory::parameterValueChanged (int, float)
{
    // Values are read at the gesture's ends; changes without a gesture are not edits.
}

void EditHistory::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    const auto i = (size_t) parameterIndex;
    if (applying || i >= parameterGestureDepth.size() || ! juce::MessageManager::existsAndIsCurrentThread())
        return;

    auto* parameter = processor.getParameters()[parameterIndex];
    if (gestureIsStarting)
    {
        if (parameterGestureDepth[i]++ == 0)
            parameterGestureStart[i] = parameter->getValue();
        return;
    }

    if (parameterGestureDepth[i] == 0 || --parameterGestureDepth[i] != 0)
        return;

    const auto from = parameterGestureStart[i];
    const auto to = parameter->getValue();
    if (from == to)
        return;

    auto step = std::make_unique<Step> (*this);
    step->parameters.push_back ({ parameterIndex, from, to });
    const juce::ScopedValueSetter<bool> recordingOnly (recordingGesture, true);
    processor.paramsDirty.store (true);
    record (std::move (step));
}
