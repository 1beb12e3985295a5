/*
 * Turns a MIDI file into a proposed strip and applies it only on request. open reads and analyses
 * the file and leaves either a problem text or an imported strip with its key; which of the two
 * decides the controls shown and what paint draws. replace and append share apply, which edits
 * through the history and then closes, while cancel closes without an edit. Each open clears the
 * previous result first, so one card serves file after file.
 */
#include "ui/strip/MidiDropPrompt.h"

#include "plugin/MidiFileNotes.h"
#include "plugin/VantorChordsProcessor.h"
#include "ui/theme/Theme.h"
#include "ui/widgets/PromptCard.h"

namespace
{
constexpr int buttonWidth = 90;
constexpr int buttonHeight = 28;

juce::String utf8 (const std::string& text)
{
    return juce::String::fromUTF8 (text.c_str(), (int) text.size());
}

juce::String keyName (VantorChordsProcessor& processor, const cb::MusicalKey& key)
{
    // The name comes from the parameter's own choices, so the card spells the key as the control
    // does. If the parameter is not a choice, the tonic's number stands in.
    const auto* root = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter ("root"));
    return (root != nullptr ? root->choices[key.tonic] : juce::String (key.tonic)) + " " + utf8 (cb::scaleName (key.scale));
}

void setChoice (VantorChordsProcessor& processor, const cb::Strip& after, const char* id, int index)
{
    // The id must name an existing parameter, as the result is dereferenced at once. The index is
    // then converted because the edit takes the normalised value: the last choice becomes 1.
    auto& parameter = *processor.apvts.getParameter (id);
    processor.history.editStripAndParameter (after, parameter, parameter.convertTo0to1 ((float) index));
}
} // namespace

MidiDropPrompt::MidiDropPrompt (VantorChordsProcessor& owner) : PromptCard (cardWidth, cardHeight), processor (owner)
{
    useDetectedKey.setToggleState (true, juce::dontSendNotification);
    useDetectedKey.setColour (juce::ToggleButton::textColourId, Theme::text);
    useDetectedKey.setColour (juce::ToggleButton::tickColourId, Theme::accent);
    replaceButton.onClick = [this] { replace(); };
    appendButton.onClick = [this] { append(); };
    cancelButton.onClick = [this] { cancel(); };
    addAndMakeVisible (useDetectedKey);
    addAndMakeVisible (replaceButton);
    addAndMakeVisible (appendButton);
    addAndMakeVisible (cancelButton);
    setWantsKeyboardFocus (true);
    setVisible (false);
}

bool MidiDropPrompt::isMidiFileName (const juce::String& path)
{
    // Lower-cased first, so "SONG.MID" passes too. Only the name is judged here; the contents are
    // read in open.
    const auto extension = juce::File (path).getFileExtension().toLowerCase();
    return extension == ".mid" || extension == ".midi" || extension == ".smf";
}

void MidiDropPrompt::open (const juce::File& file)
{
    title = "Import " + file.getFileName();
    problem.clear();
    keyLine.clear();
    chordsLine.clear();
    imported = {};
    analysis = {};

    const auto read = cb::readMidiFileNotes (file);
    if (read.ok())
    {
        // A file can read well and still hold no chords, which ends as a problem just like a
        // failed read.
        analysis = cb::analyzeNotes (read.notes, read.endBeats);
        if (analysis.chords.empty())
            problem = "No chords in this file: too few notes sound together.";
    }
    else
    {
        problem = "Cannot import: " + read.error + ".";
    }

    // From here on an empty problem is the one sign of success, for the controls below and for
    // apply and paint.
    if (problem.isEmpty())
    {
        imported = cb::importedStrip (analysis.chords, analysis.key);
        keyLine = "Key: " + keyName (processor, analysis.key);
        juce::StringArray names;
        // Chords are named in the detected key, not the plug-in's, so the names match the key line
        // above them whether or not the box is ticked.
        for (const auto& detected : analysis.chords)
            names.add (Theme::pretty (utf8 (cb::chordNameIn (detected.chord, analysis.key))));
        chordsLine = names.joinIntoString (juce::String (juce::CharPointer_UTF8 (" \xe2\x80\x93 ")));
        if (imported.cardsLeftOut > 0)
            chordsLine += "  (the first " + juce::String (cb::Strip::maxSlots) + " cards fit)";
    }

    useDetectedKey.setToggleState (true, juce::dontSendNotification);
    useDetectedKey.setVisible (problem.isEmpty());
    replaceButton.setVisible (problem.isEmpty());
    appendButton.setVisible (problem.isEmpty());
    // Appending needs at least one free slot; replacing needs none. This is judged once, when the
    // card opens.
    appendButton.setEnabled ((int) processor.strip.slots.size() < cb::Strip::maxSlots);
    setVisible (true);
    toFront (true);
    resized();
    repaint();
}

void MidiDropPrompt::replace()
{
    apply (false);
}

void MidiDropPrompt::append()
{
    apply (true);
}

void MidiDropPrompt::apply (bool appending)
{
    // replace and append are public and can be called without their buttons, so a hidden card, a
    // failed file or an empty import changes nothing.
    if (! isVisible() || problem.isNotEmpty() || imported.strip.slots.empty())
        return;

    // Worked out before any edit, because both setChoice calls below need the same finished strip;
    // computing it again after the first would append the chords twice.
    const auto after = cb::stripAfterImport (processor.strip, imported.strip, appending);
    const auto values = processor.paramValues();
    // The key moves only if the box is ticked and something differs: root 0 against a detected
    // tonic 7 is enough, even in the same scale. Otherwise a plain strip edit does.
    const auto moveKey = useDetectedKey.getToggleState()
                         && (values.root != analysis.key.tonic || values.scale != (int) analysis.key.scale);
    if (moveKey)
    {
        // The strip, the key and the scale change as one step.
        processor.history.beginGesture();
        setChoice (processor, after, "root", analysis.key.tonic);
        setChoice (processor, after, "scale", (int) analysis.key.scale);
        processor.history.endGesture();
    }
    else
    {
        processor.history.editStrip (after);
    }
    close();
}

void MidiDropPrompt::cancel()
{
    // A second cancel on a closed card does nothing, so onClosed is not called again.
    if (isVisible())
        close();
}

void MidiDropPrompt::close()
{
    // Hidden before the callback, so that onClosed finds the card already closed.
    setVisible (false);
    if (onClosed)
        onClosed();
}

bool MidiDropPrompt::keyPressed (const juce::KeyPress& key)
{
    // Returning true consumes Escape; other keys go on to the parent.
    if (key == juce::KeyPress::escapeKey)
    {
        cancel();
        return true;
    }
    return false;
}

void MidiDropPrompt::resized()
{
    auto card = cardBounds().reduced (padding);
    // Space is cut from the right, so the buttons are set in reverse of how they read: REPLACE,
    // APPEND, CANCEL.
    auto buttons = card.removeFromBottom (buttonHeight);
    cancelButton.setBounds (buttons.removeFromRight (buttonWidth));
    buttons.removeFromRight (8);
    appendButton.setBounds (buttons.removeFromRight (buttonWidth));
    buttons.removeFromRight (8);
    replaceButton.setBounds (buttons.removeFromRight (buttonWidth));
    card.removeFromBottom (8);
    useDetectedKey.setBounds (card.removeFromBottom (24));
}

void MidiDropPrompt::paint (juce::Graphics& g)
{
    paintCard (g, title);
    auto inner = cardBounds().reduced (padding);
    inner.removeFromTop (26); // the title and the space under it

    if (problem.isNotEmpty())
    {
        // The key and chord lines are empty in this case, so only the reason is drawn.
        g.setColour (refusalColour);
        g.setFont (Theme::uiFont (12.5f, "Regular", 0.0f));
        g.drawFittedText (problem, inner.removeFromTop (40), juce::Justification::topLeft, 2, 1.0f);
        return;
    }

    g.setColour (Theme::dim);
    g.setFont (Theme::uiFont (12.5f, "Regular", 0.0f));
    g.drawText (keyLine, inner.removeFromTop (18), juce::Justification::centredLeft, true);
    inner.removeFromTop (4);
    g.setColour (Theme::text);
    g.setFont (Theme::uiFont (13.5f, "Semibold", 0.0f));
    // Up to three lines, squeezed to no less than 90 % of their width before the text is cut
    // short.
    g.drawFittedText (chordsLine, inner.removeFromTop (54), juce::Justification::topLeft, 3, 0.9f);
}
