/*
 * Turns mouse events into calls on the strip's functions. mouseDown records the pressed card and
 * part; mouseDrag turns a body press into a reorder once it has moved far enough, and into a host
 * drag once it leaves the window; mouseUp decides which of these it was and forgets the pressed
 * card. The functions are called without a null test, so the strip must set them before the first
 * event.
 */
#include "ui/strip/StripGestures.h"

StripGestures::StripGestures (juce::Component& owner, StripCards& records) : strip (owner), cards (records) {}

int StripGestures::carried() const noexcept
{
    // The index is checked again because the cards may have become fewer since the press.
    return reordering && cards.contains (pressIndex) ? pressIndex : -1;
}

void StripGestures::mouseAt (juce::Point<float> position, bool isInside)
{
    lastPointer = position;
    inside = isInside;
    updateHover();
}

void StripGestures::updateHover()
{
    // Cards move under a resting pointer, so this runs after every change
    // of the cards and every frame, not only when the mouse moves.
    hoverIndex = inside && ! reordering ? cardAt (lastPointer) : -1;
}

void StripGestures::cancel()
{
    if (reordering)
        cards.lift (pressIndex, false);
    // With the press forgotten as well, the release still to come moves and clicks no card.
    reordering = false;
    pressIndex = -1;
    pressPart = Part::none;
    target = -1;
}

void StripGestures::mouseDown (const juce::MouseEvent& e)
{
    mouseAt (e.position, true);
    reordering = false;
    externalDragStarted = false;

    if (e.mods.isPopupMenu())
    {
        // No card counts as pressed after a menu click, so dragging on from it starts no reorder.
        pressIndex = -1;
        pressPart = Part::none;
        const auto index = cardAt (e.position);
        if (cards.contains (index))
            openMenu (index);
        return;
    }

    pressIndex = cardAt (e.position);
    pressPart = partAt (pressIndex, e.position);
    if (pressPart == Part::body)
        holdCard (pressIndex);
}

void StripGestures::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;
    const auto index = cardAt (e.position);
    if (cards.contains (index) && partAt (index, e.position) == Part::body)
        openEditor (index);
}

void StripGestures::mouseDrag (const juce::MouseEvent& e)
{
    mouseAt (e.position, strip.getLocalBounds().toFloat().contains (e.position));
    // Only the body can be dragged; a press on another part stays a click however far the pointer
    // goes.
    if (! cards.contains (pressIndex) || pressPart != Part::body || externalDragStarted)
        return;

    const auto& card = cards[(size_t) pressIndex];
    if (! reordering)
    {
        if (juce::roundToInt (e.getDistanceFromDragStart()) < reorderThreshold)
            return;
        // Picking the card up ends its sound, as on the pads.
        releaseCard();
        reordering = true;
        // Keeps the card from jumping to the pointer: pressed at 130 with its left edge at 100, it
        // is carried 30 pixels behind.
        grabOffset = e.getMouseDownX() - card.x.value;
        cards.lift (pressIndex, true);
    }

    const auto geometry = layout();
    dragX = geometry.clampDragX (e.position.x - grabOffset, card.w.value);
    target = geometry.reorderTargetFor (lengths(), pressIndex, dragX);

    if (! leftWindow (e))
        return;

    // The card left the plug-in window: it goes back to its place and the
    // host gets a file for that one slot.
    reordering = false;
    cards.lift (pressIndex, false);
    // Raised before dragOut, so later drag events stop early and the release ends the gesture
    // without a move or click.
    externalDragStarted = true;
    dragOut (pressIndex, card.name.to);
}

bool StripGestures::leftWindow (const juce::MouseEvent& e) const
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (&strip);
    auto* containerComponent = dynamic_cast<juce::Component*> (container);
    // Without a drag container no card counts as having left, and the reorder simply goes on.
    if (containerComponent == nullptr)
        return false;

    const auto p = containerComponent->getLocalPoint (&strip, e.position).roundToInt();
    // The right and bottom edges are outside: in a container 800 wide, x = 799 is in and 800 is
    // out.
    return ! (p.x >= 0 && p.y >= 0 && p.x < containerComponent->getWidth() && p.y < containerComponent->getHeight());
}

void StripGestures::mouseUp (const juce::MouseEvent& e)
{
    lastPointer = e.position;
    inside = strip.getLocalBounds().toFloat().contains (e.position);
    // Kept aside because pressIndex is cleared ahead of the early returns below; pressPart stays
    // for the click tests.
    const auto pressed = pressIndex;
    pressIndex = -1;
    releaseCard();

    if (externalDragStarted)
    {
        externalDragStarted = false;
        return;
    }

    if (reordering)
    {
        reordering = false;
        if (cards.contains (pressed))
        {
            cards.lift (pressed, false);
            // A card dropped on its own place calls no moveCard, so it causes no edit.
            if (target != pressed && target >= 0 && target < (int) cards.size())
                moveCard (pressed, target);
        }
        return;
    }

    // The second click of a double-click opens the chord editor; it does
    // not undo the first click's selection.
    if (e.getNumberOfClicks() > 1 && pressPart == Part::body)
        return;

    const auto released = cardAt (e.position);
    if (pressed < 0)
    {
        if (released < 0)
            clickedBeside (e.position);
        return;
    }

    // Sliding off the pressed part before letting go takes the click back.
    if (! cards.contains (pressed) || released != pressed || partAt (pressed, e.position) != pressPart)
        return;
    clicked (pressed, pressPart);
}

void StripGestures::restPointerOn (int index, juce::Point<float> point)
{
    lastPointer = point;
    inside = true;
    // Set directly, without asking cardAt; the next updateHover works it out anew from the point.
    hoverIndex = index;
}

void StripGestures::carry (int index, float x, int to)
{
    // Sets only the gesture's own state; the card's record is not lifted here.
    pressIndex = index;
    pressPart = Part::body;
    reordering = true;
    dragX = x;
    target = to;
}
