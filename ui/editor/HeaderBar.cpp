#include "ui/editor/HeaderBar.h"

#include "engine/Accidentals.h"
#include "engine/Naming.h"
#include "plugin/VantorChordsProcessor.h"
#include "ui/theme/Theme.h"

#include <algorithm>

namespace
{
// The key as the chord names spell it in that scale ("D♭" for C# major,
// "C♯" for C# minor).
juce::String keyName (int root, cb::Scale scale)
{
    return juce::String::fromUTF8 (cb::prettyAccidentals (cb::noteNameInKey (root, root, scale)).c_str());
}

// Fills a box with a choice parameter's texts, item id = index + 1.
void fillChoices (juce::ComboBox& box, juce::AudioProcessorValueTreeState& apvts, const juce::String& id)
{
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter (id)))
        for (int i = 0; i < choice->choices.size(); ++i)
            box.addItem (choice->choices[i], i + 1);
}
} // namespace

// ---- Wordmark -------------------------------------------------------------------

juce::Font HeaderBar::Wordmark::font()
{
    return Theme::uiFont (15.0f, "Semibold", 0.3f);
}

float HeaderBar::Wordmark::textWidth()
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font(), text, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

HeaderBar::Wordmark::Wordmark()
{
    setTitle ("Editor size");
    setDescription ("Opens the menu of editor sizes");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Reached with Tab like the other controls; a click leaves the focus where it is.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
}

bool HeaderBar::Wordmark::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::returnKey && key != juce::KeyPress::spaceKey)
        return false;
    if (onClick)
        onClick();
    return true;
}

void HeaderBar::Wordmark::mouseUp (const juce::MouseEvent& e)
{
    // A click, not the end of a drag that left the wordmark.
    if (onClick && getLocalBounds().contains (e.getPosition()))
        onClick();
}

bool HeaderBar::Wordmark::tickAnimations (float dt)
{
    hover.target = isMouseOver (false) ? 1.0f : 0.0f;
    return hover.tick (dt);
}

void HeaderBar::Wordmark::paint (juce::Graphics& g)
{
    const auto f = font();
    const auto h = (float) getHeight();
    g.setFont (f);
    g.setColour (Theme::text);
    g.drawText (text, getLocalBounds().toFloat(), juce::Justification::centredLeft, false);

    // The underline grows from the left as the hover fades in.
    const auto v = hover.value;
    if (v > 0.001f)
    {
        g.setColour (Theme::accent.withAlpha (v));
        g.fillRect (juce::Rectangle<float> (0.0f, h / 2.0f + f.getHeight() / 2.0f + 4.0f, textWidth() * v, 1.5f));
    }
}

// ---- HeaderBar --------------------------------------------------------------------

HeaderBar::HeaderBar (VantorChordsProcessor& processor)
    : processorRef (processor)
{
    setOpaque (true); // paint fills every pixel
    addAndMakeVisible (wordmark);
    wordmark.onClick = [this]
    {
        if (onSizeMenu)
            onSizeMenu();
    };

    undoButton.isAvailable = [this] { return processorRef.history.canUndo(); };
    redoButton.isAvailable = [this] { return processorRef.history.canRedo(); };
    undoButton.onClick = [this]
    {
        if (onUndo)
            onUndo();
    };
    redoButton.onClick = [this]
    {
        if (onRedo)
            onRedo();
    };
    addAndMakeVisible (undoButton);
    addAndMakeVisible (redoButton);

    fillChoices (keysBox, processorRef.apvts, "keys");
    fillChoices (keyBox, processorRef.apvts, "root");
    fillChoices (scaleBox, processorRef.apvts, "scale");
    keysAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (processorRef.apvts, "keys", keysBox);
    keyAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (processorRef.apvts, "root", keyBox);
    scaleAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (processorRef.apvts, "scale", scaleBox);

    // Called after the attachment, for the user's choices and the host's alike.
    scaleBox.onChange = [this] { spellKeyNames(); };
    spellKeyNames();

    addAndMakeVisible (keysBox);
    // The callbacks hear of a change before the processor's own reading
    // of the value does: each keeps the value it was given.
    const auto attach = [this] (const char* id, size_t index)
    {
        auto attachment = std::make_unique<juce::ParameterAttachment> (*processorRef.apvts.getParameter (id),
                                                                       [this, index] (float value)
                                                                       {
                                                                           performValues[index] = value;
                                                                           showPerformState();
                                                                       });
        attachment->sendInitialUpdate();
        return attachment;
    };
    keysPlayAttachment = attach ("keysPlay", 0);
    bassChannelAttachment = attach ("bassChannel", 1);
    scaleLockAttachment = attach ("scaleLock", 2);
    performButton.onAnim.value = performButton.onAnim.target = performButton.getToggleState() ? 1.0f : 0.0f;
    performButton.setTitle ("Perform");
    performButton.setTooltip ("Keys play the chord or the style, the bass channel, the scale lock");
    performButton.onClick = [this]
    {
        performMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&performButton));
    };
    addAndMakeVisible (performButton);
    addAndMakeVisible (keyBox);
    addAndMakeVisible (scaleBox);
    keysBox.setTitle ("Keys");
    keysBox.setDescription ("What a MIDI keyboard plays: nothing, the pads or the strip's chords");
    keyBox.setTitle ("Key");
    scaleBox.setTitle ("Scale");
    libraryButton.setTitle ("Library");
    libraryButton.setDescription ("Opens the progression library");
    libraryButton.setClickingTogglesState (true);
    libraryButton.onClick = [this]
    {
        if (onLibraryToggled)
            onLibraryToggled (libraryButton.getToggleState());
    };
    addAndMakeVisible (libraryButton);
}

HeaderBar::~HeaderBar() = default;

void HeaderBar::spellKeyNames()
{
    // Only the texts change: the items keep their ids, so the parameter and
    // the labels it gives hosts stay as they are.
    // The scale box, not the parameter's raw value: when the host moves the
    // parameter, the box hears of it before that value is updated.
    const auto scale = static_cast<cb::Scale> (juce::jmax (0, scaleBox.getSelectedItemIndex()));

    // Read before the texts change: the box reports no selection while its
    // shown text differs from the selected item's.
    const auto selectedId = keyBox.getSelectedId();
    for (int i = 0; i < keyBox.getNumItems(); ++i)
        keyBox.changeItemText (keyBox.getItemId (i), keyName (i, scale));

    // The closed box shows its item's new text.
    keyBox.setSelectedId (selectedId, juce::dontSendNotification);
}

void HeaderBar::showPerformState()
{
    const auto anyOn = std::any_of (performValues.begin(), performValues.end(), [] (float v) { return v >= 0.5f; });
    performButton.setToggleState (anyOn, juce::dontSendNotification);
}

juce::PopupMenu HeaderBar::performMenu()
{
    const auto choose = [] (juce::ParameterAttachment& attachment, float value)
    { return [&attachment, value] { attachment.setValueAsCompleteGesture (value); }; };

    juce::PopupMenu menu;
    const auto style = performValues[0] >= 0.5f;
    menu.addSectionHeader ("KEYS PLAY");
    menu.addItem ("Chord", true, ! style, choose (*keysPlayAttachment, 0.0f));
    menu.addItem ("Style", true, style, choose (*keysPlayAttachment, 1.0f));

    menu.addSectionHeader ("BASS CHANNEL");
    const auto bass = juce::roundToInt (performValues[1]);
    juce::PopupMenu channels;
    channels.addItem ("Off", true, bass == 0, choose (*bassChannelAttachment, 0.0f));
    for (int channel = 1; channel <= 16; ++channel)
        channels.addItem ("Channel " + juce::String (channel), true, bass == channel,
                          choose (*bassChannelAttachment, (float) channel));
    menu.addSubMenu (bass == 0 ? juce::String ("None") : "On channel " + juce::String (bass), channels);

    menu.addSeparator();
    const auto lock = performValues[2] >= 0.5f;
    menu.addItem ("Scale lock", true, lock, choose (*scaleLockAttachment, lock ? 0.0f : 1.0f));
    return menu;
}

void HeaderBar::paint (juce::Graphics& g)
{
    g.fillAll (Theme::surface);
    g.setColour (Theme::line);
    g.fillRect (0, getHeight() - 1, getWidth(), 1);
}

void HeaderBar::resized()
{
    const auto w = getWidth();
    const auto h = juce::jmax (getHeight(), 1) - 1;
    const auto y = (h - 30) / 2;
    auto available = juce::jmax (0, w - 40);

    const auto wordmarkWidth = juce::jmin (available, juce::roundToInt (Wordmark::textWidth()) + 4);
    wordmark.setBounds (20, 0, wordmarkWidth, h);
    available -= wordmarkWidth;

    // Right to left, each control right-aligned against what is left.
    auto right = w - 20;
    const auto take = [&available, &right] (int wanted)
    {
        const auto taken = juce::jmin (wanted, available);
        available -= taken;
        right -= taken;
        return taken;
    };

    // Each control takes its width, then the gap on its left.
    const auto place = [&take, &right, y] (juce::Component& control, int wanted, int gapLeft)
    {
        const auto width = take (wanted);
        control.setBounds (right, y, width, 30);
        take (gapLeft);
    };
    place (libraryButton, 96, 10);
    place (scaleBox, 176, 8);
    place (keyBox, 84, 8);
    place (performButton, 30, 2);
    place (keysBox, 92, 8);
    place (redoButton, 30, 4);
    place (undoButton, 30, 0);
}
