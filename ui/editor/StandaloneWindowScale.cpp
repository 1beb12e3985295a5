#include "ui/editor/StandaloneWindowScale.h"

StandaloneWindowScale::~StandaloneWindowScale()
{
    follow (nullptr);
}

juce::Button* StandaloneWindowScale::optionsButtonOf (juce::DocumentWindow& window)
{
    // JUCE adds it to the window itself, beside the content and the title
    // bar's own buttons.
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == "Options")
            return button;
    return nullptr;
}

bool StandaloneWindowScale::update (juce::Component& editor, float newScale)
{
    follow (editor.findParentComponentOfClass<juce::DocumentWindow>());
    scale = newScale;
    if (window == nullptr)
        return false;

    auto changed = false;
    const auto barHeight = juce::roundToInt ((float) titleBarHeight * scale);
    if (window->getTitleBarHeight() != barHeight)
    {
        // The window grows or shrinks by the bar's change; its content keeps its size.
        const auto* content = window->getContentComponent();
        const auto contentSize = content != nullptr ? content->getBounds() : juce::Rectangle<int>();
        window->setTitleBarHeight (barHeight);
        if (content != nullptr)
            window->setContentComponentSize (contentSize.getWidth(), contentSize.getHeight());
        changed = true;
    }

    placeOptionsButton();
    return changed;
}

void StandaloneWindowScale::follow (juce::DocumentWindow* newWindow)
{
    if (newWindow == window)
        return;
    if (window != nullptr)
        window->removeComponentListener (this);
    window = newWindow;
    if (window != nullptr)
        window->addComponentListener (this);
}

void StandaloneWindowScale::placeOptionsButton()
{
    auto* button = window != nullptr ? optionsButtonOf (*window) : nullptr;
    if (button == nullptr)
        return;
    // Its 100 % place, drawn at the scale: text and outline scale with it.
    button->setBounds (optionsX, optionsY, optionsWidth, optionsHeight);
    button->setTransform (juce::AffineTransform::scale (scale));
}

void StandaloneWindowScale::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    // The window has just laid the button out for its default bar.
    if (wasResized)
        placeOptionsButton();
}

void StandaloneWindowScale::componentBeingDeleted (juce::Component&)
{
    follow (nullptr);
}
