/*
 * Shows a note about a missing audio device, with one button for the settings and one to close it.
 * It starts hidden; update() shows it the first time it hears that no device is there, and hides
 * it when one is or after dismiss(). Neither flag is cleared here, so the note appears at most
 * once.
 */
#include "ui/editor/DeviceNotice.h"

#include "ui/theme/Theme.h"

DeviceNotice::DeviceNotice()
{
    setTitle ("No audio device");
    setDescription (message);
    setVisible (false);
    addAndMakeVisible (settingsButton);
    addAndMakeVisible (closeButton);
    closeButton.setTitle ("Close the note");
    closeButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    closeButton.setColour (juce::TextButton::textColourOffId, Theme::dim);
    // The callback belongs to the owner and may be unset, in which case a click does nothing.
    settingsButton.onClick = [this] { if (onOpenSettings) onOpenSettings(); };
    closeButton.onClick = [this] { dismiss(); };
}

void DeviceNotice::dismiss()
{
    dismissed = true;
    setVisible (false);
}

void DeviceNotice::update (bool withoutDevice)
{
    if (withoutDevice && ! shownOnce)
    {
        shownOnce = true;
        setVisible (true);
        // The app's editor takes the keys, so that Escape closes the note.
        if (auto* editor = getParentComponent(); editor != nullptr && editor->isShowing())
            editor->grabKeyboardFocus();
    }
    else if (! withoutDevice || dismissed)
    {
        setVisible (false);
    }
}

void DeviceNotice::paint (juce::Graphics& g)
{
    Theme::drawCard (g, getLocalBounds().toFloat().reduced (0.5f), Theme::accent.withAlpha (0.6f));
    g.setColour (Theme::text);
    g.setFont (Theme::uiFont (12.5f, "Regular", 0.0f));
    g.drawText (message, getLocalBounds().withTrimmedLeft (14).withRight (settingsButton.getX() - 8),
                juce::Justification::centredLeft, true);
}

void DeviceNotice::resized()
{
    const auto h = getHeight();
    closeButton.setBounds (getWidth() - h, 0, h, h);
    // Placed from the close button: at 600 by 40, that one starts at 560 and this one at 432.
    settingsButton.setBounds (closeButton.getX() - 128, (h - 26) / 2, 124, 26);
}
