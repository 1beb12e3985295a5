/*
 * Packs a chord and its shown name into a dynamic object for a drag, and unpacks it at the drop,
 * where the padChord flag tells it from other drag descriptions.
 */
#include "ui/pads/PadDragPayload.h"

namespace
{
// A missing property takes the fallback, and the result is then clamped: with the range 0 to 11, a
// root of 14 becomes 11.
int intProperty (const juce::DynamicObject& object, const char* name, int fallback, int low, int high)
{
    const auto& value = object.getProperty (name);
    const auto number = value.isVoid() ? fallback : (int) value;
    return juce::jlimit (low, high, number);
}
} // namespace

namespace PadDragPayload
{

juce::var make (const cb::RelChord& chord, const juce::String& name)
{
    juce::DynamicObject::Ptr payload (new juce::DynamicObject());
    payload->setProperty ("padChord", true);
    payload->setProperty ("root", chord.rootOffset);
    payload->setProperty ("quality", static_cast<int> (chord.quality));
    payload->setProperty ("bass", chord.bassOffset);
    payload->setProperty ("roman", juce::String::fromUTF8 (chord.roman.c_str()));
    payload->setProperty ("name", name);
    return juce::var (payload.get());
}

bool read (const juce::var& description, cb::RelChord& chord, juce::String& name)
{
    // Anything but an object with the flag set is refused before chord and name are written, so
    // they keep their values.
    const auto* object = description.getDynamicObject();
    if (object == nullptr || ! (bool) object->getProperty ("padChord"))
        return false;

    chord.rootOffset = intProperty (*object, "root", 0, 0, 11);
    chord.quality = static_cast<cb::Quality> (intProperty (*object, "quality", 0, 0, 24));
    chord.bassOffset = intProperty (*object, "bass", -1, -1, 11);
    chord.roman = object->getProperty ("roman").toString().toStdString();
    name = object->getProperty ("name").toString();
    return true;
}

} // namespace PadDragPayload
