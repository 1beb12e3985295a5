/*
 * Drives a real processor and editor without a window and reads positions off the live components.
 * Time is simulated: runFrames advances one clock and calls the processor's timer, its change
 * messages and the editor's frame callback by hand, so nothing moves between those calls. The
 * constructor applies the steps in a fixed order, pad drop before library load, and lets each
 * settle. describe then gathers text lines from one helper per view, with inEditor turning each
 * local point into editor pixels. Reading the library opens the drawer for a while, so describe
 * changes the editor as it runs.
 */
#include "tools/editor-layout/EditorLayout.h"

#include "engine/Quality.h"
#include "ui/library/LibraryDrawerRow.h"
#include "ui/pads/PadGridPad.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace
{
constexpr double frameRate = 60.0;
constexpr double settleSeconds = 2.0; // every animation of the editor settles well within this

// The result points into the library's own entries, so it is valid only as long as they stay in
// place. Null means that no entry has this id.
const cb::LibraryEntry* findEntry (const juce::String& id)
{
    for (const auto& entry : VantorChordsProcessor::library().entries)
        if (id == juce::String (entry.id))
            return &entry;
    return nullptr;
}

juce::String pointLine (const juce::String& name, juce::Point<float> p)
{
    return name + " " + juce::String (juce::roundToInt (p.x)) + " " + juce::String (juce::roundToInt (p.y));
}
} // namespace

EditorLayout::EditorLayout (const Steps& steps)
{
    const cb::LibraryEntry* entry = nullptr;
    // Looked up before the editor is built, so an unknown id fails before any frame has run.
    if (steps.libraryId.isNotEmpty() && (entry = findEntry (steps.libraryId)) == nullptr)
        throw std::invalid_argument ("no library entry \"" + steps.libraryId.toStdString() + "\"");

    editor = std::make_unique<VantorChordsEditor> (processor);
    editor->setEditorScale (steps.scale);
    runFrames (1.0);

    if (steps.droppedPad >= 0)
    {
        // The palette belongs to the editor's pad grid, so this check has to wait until the editor
        // exists. A negative index never gets here and means no drop.
        if (steps.droppedPad >= (int) editor->pads.palette.size())
            throw std::invalid_argument ("no pad " + std::to_string (steps.droppedPad));
        dropPad (steps.droppedPad);
    }
    if (entry != nullptr)
        loadFromLibrary (*entry);
}

// Members are destroyed in reverse order of declaration, so the editor goes before the processor
// it was built on.
EditorLayout::~EditorLayout() = default;

// Steps the clock by 1/60 s until at least the given time has passed: 0.25 s is about 15 frames.
// The clock carries on from call to call, so the editor never sees time go backwards. The order
// within a step lets a parameter change reach its listeners before that step's frame is handled.
void EditorLayout::runFrames (double seconds)
{
    const auto end = clock + seconds;
    while (clock < end)
    {
        clock += 1.0 / frameRate;
        processor.timerCallback(); // parameter changes become a rebuild and a change message, as the 30 Hz timer does
        processor.changeBroadcaster.dispatchPendingMessages();
        editor->frameCallback (clock);
    }
}

// The synchronous notification runs the button's listeners before this returns, so the frames that
// follow already animate the drawer. Setting the state the button already has changes nothing.
void EditorLayout::openLibrary (bool open)
{
    // The LIBRARY button as a click toggles it.
    editor->header.libraryButton.setToggleState (open, juce::sendNotificationSync);
}

void EditorLayout::dropPad (int index)
{
    // The payload the pad hands to the drag container while it is held.
    auto& grid = editor->pads;
    auto* pad = grid.pads[index];
    // Held only around dragPayload and cleared straight after, so the frames run below do not show
    // a pad still pressed.
    grid.pressedChord = grid.palette[(size_t) index].base;
    const auto payload = pad->dragPayload();
    grid.pressedChord.reset();

    auto& strip = editor->strip;
    // stripDropPoint answers in editor pixels, while the drag details need a position relative to
    // the target, hence the way back into the strip.
    const auto at = strip.getLocalPoint (editor.get(), stripDropPoint()).roundToInt();
    const juce::DragAndDropTarget::SourceDetails details (payload, pad, at);
    // With no drag container in between, nobody else asks the strip whether it accepts the
    // payload, so it must be asked before the handlers are called.
    if (! strip.isInterestedInDragSource (details))
        throw std::invalid_argument ("the strip refuses pad " + std::to_string (index));

    // The handlers run in the order of a real drag. The frames after entering give the strip time
    // to react to the hovering pad before the move and the drop.
    strip.itemDragEnter (details);
    runFrames (0.25);
    strip.itemDragMove (details);
    strip.itemDropped (details);
    runFrames (settleSeconds);
}

void EditorLayout::loadFromLibrary (const cb::LibraryEntry& entry)
{
    openLibrary (true);
    runFrames (settleSeconds);
    editor->library.load (entry);
    // Delivers pending change messages while the drawer is still open, rather than in the first
    // frame of its closing.
    processor.changeBroadcaster.dispatchPendingMessages();
    openLibrary (false);
    runFrames (settleSeconds);
}

juce::Point<float> EditorLayout::stripDropPoint() const
{
    // The cards sit between the two buttons, centred on the strip's height.
    auto& strip = editor->strip;
    // Midpoint of the gap between the play button's right edge and the drag button's left edge:
    // edges at 60 and 660 give 360.
    const auto wellCentre = ((float) strip.playButton.getRight() + (float) strip.dragButton.getX()) * 0.5f;
    return inEditor (strip, { wellCentre, (float) strip.getHeight() * 0.5f });
}

juce::Point<float> EditorLayout::inEditor (juce::Component& component, juce::Point<float> local) const
{
    // getLocalPoint walks the parent chain and takes component transforms into account, so nested
    // components need no offsets added by hand.
    return editor->getLocalPoint (&component, local);
}

juce::Point<float> EditorLayout::centreOf (juce::Component& component) const
{
    return inEditor (component, component.getLocalBounds().toFloat().getCentre());
}

juce::String EditorLayout::chordsText (const cb::RelChord& chord)
{
    static const std::array<const char*, 12> numerals { "I", "bII", "II", "bIII", "III", "IV",
                                                        "#IV", "V", "bVI", "VI", "bVII", "VII" };
    // The double modulo brings negative offsets into 0 to 11 as well: -2 becomes 10, \"bVII\", and
    // 14 becomes 2, \"II\".
    auto text = juce::String (numerals[(size_t) ((chord.rootOffset % 12 + 12) % 12)]);
    const auto suffix = juce::String::fromUTF8 (cb::qualitySuffix (chord.quality));
    if (suffix.isNotEmpty())
        text << ":" << suffix;
    return text;
}

juce::StringArray EditorLayout::describe()
{
    juce::StringArray lines;
    lines.add ("editor.size " + juce::String (editor->getWidth()) + " " + juce::String (editor->getHeight()));
    describeHeader (lines);
    describePads (lines);
    describeStrip (lines);
    describeModeSwitch (lines);
    // Comes last because it opens the drawer and runs frames; the other views are read before
    // that, in the state the caller left.
    describeLibrary (lines);
    return lines;
}

void EditorLayout::describeHeader (juce::StringArray& lines)
{
    lines.add (pointLine ("header.library", centreOf (editor->header.libraryButton)));
    lines.add (pointLine ("header.keys", centreOf (editor->header.keysBox)));
    lines.add (pointLine ("header.key", centreOf (editor->header.keyBox)));
    lines.add (pointLine ("header.scale", centreOf (editor->header.scaleBox)));
}

void EditorLayout::describePads (juce::StringArray& lines)
{
    auto& grid = editor->pads;
    for (auto* pad : grid.pads)
    {
        const auto name = "pad." + juce::String (pad->index);
        lines.add (pointLine (name, centreOf (*pad)));
        // Pads beyond the palette's end have a position but no chord, so they get only the
        // position line.
        if (pad->index < (int) grid.palette.size())
        {
            // The chord as written (before complexity): the strip renders it
            // with the current complexity, exactly as the pad sounds it.
            lines.add (name + ".chord " + chordsText (grid.palette[(size_t) pad->index].base));
            lines.add (name + ".name " + pad->name.to);
        }
    }
}

void EditorLayout::describeStrip (juce::StringArray& lines)
{
    auto& strip = editor->strip;
    lines.add (pointLine ("strip.play", centreOf (strip.playButton)));
    lines.add (pointLine ("strip.drag", centreOf (strip.dragButton)));

    lines.add (pointLine ("strip.drop", stripDropPoint()));

    const auto middle = (float) strip.getHeight() * 0.5f;
    for (size_t i = 0; i < strip.cards().size(); ++i)
    {
        const auto& card = strip.cards()[i];
        // x and w are the card's current values in strip coordinates, so they give the resting
        // place only once the animations have settled. A card at 100 with width 80 has its centre
        // at 140.
        lines.add (pointLine ("strip.card." + juce::String ((int) i),
                              inEditor (strip, { card.x.value + card.w.value * 0.5f, middle })));
    }
}

void EditorLayout::describeModeSwitch (juce::StringArray& lines)
{
    auto& modeSwitch = editor->style.modeSwitch;
    // Sized by the switch's own segment count: with fewer segments this no longer compiles, with
    // more the added names would be null.
    static const std::array<const char*, StylePanel::ModeSwitch::segments> names { "mode.chords", "mode.rhythm", "mode.arp" };
    // Segments share the width equally: at 300 wide, the centres lie at 50, 150 and 250.
    const auto segmentWidth = (float) modeSwitch.getWidth() / (float) names.size();
    for (size_t i = 0; i < names.size(); ++i)
        lines.add (pointLine (names[i], inEditor (modeSwitch, { segmentWidth * ((float) i + 0.5f),
                                                                (float) modeSwitch.getHeight() * 0.5f })));
}

void EditorLayout::describeLibrary (juce::StringArray& lines)
{
    const auto wasOpen = editor->isLibraryOpen();
    openLibrary (true);
    runFrames (settleSeconds);

    auto& drawer = editor->library;
    lines.add (pointLine ("library.search", centreOf (drawer.searchBox)));
    for (int row = 0; row < drawer.getNumRows(); ++row)
    {
        // A list box has components only for rows in or near view, so null is normal here. Skipped
        // rows keep their number, which leaves gaps in the row names.
        auto* component = dynamic_cast<LibraryDrawer::Row*> (drawer.listBox.getComponentForRowNumber (row));
        if (component == nullptr || component->entry == nullptr)
            continue;

        // Only rows wholly inside the list's visible area can be clicked as drawn.
        const auto bounds = drawer.listBox.getLocalArea (component, component->getLocalBounds());
        if (! drawer.listBox.getLocalBounds().contains (bounds))
            continue;

        const auto name = "library.row." + juce::String (row);
        const auto middle = (float) component->getHeight() * 0.5f;
        // The preview button takes the left buttonWidth pixels and the rest of the row loads. With
        // a button of 30 in a row of 230, the load point is at 130 and the preview point at 15.
        const auto loadX = (LibraryDrawer::Row::buttonWidth + (float) component->getWidth()) * 0.5f;
        lines.add (pointLine (name, inEditor (*component, { loadX, middle })));
        lines.add (pointLine (name + ".preview", inEditor (*component, { LibraryDrawer::Row::buttonWidth * 0.5f, middle })));
        lines.add (name + ".entry " + juce::String (component->entry->id));
    }

    // Puts the drawer back as it was found and lets it settle, so a later render or describe
    // starts from the same state.
    openLibrary (wasOpen);
    runFrames (settleSeconds);
}

juce::Image EditorLayout::render (float scale)
{
    // The snapshot measures the editor's bounds times scale: 1000 x 700 at 2 gives an image of
    // 2000 x 1400.
    return editor->createComponentSnapshot (editor->getLocalBounds(), true, scale);
}
