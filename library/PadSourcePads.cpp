/*
 * Builds the pads for the chosen source. Suggestions, for the next chord or for colour, go through
 * padsOf(), which keeps their order and reasons; the palette's pads arrive complete and only get
 * an empty reason.
 */
#include "library/PadSourcePads.h"

#include "engine/Complexity.h"
#include "engine/HarmonicMoves.h"
#include "engine/Palette.h"
#include "library/SuggestNext.h"

namespace cb
{

namespace
{
    std::vector<ShownPad> padsOf (const std::vector<Suggestion>& suggestions, Scale scale, int complexity, const char* category)
    {
        std::vector<ShownPad> pads;
        for (const auto& suggestion : suggestions)
        {
            ShownPad shown;
            // The base stays as suggested; the complexity level goes into the chord alone.
            shown.pad.base = suggestion.chord;
            shown.pad.chord = applyComplexity (suggestion.chord, scale, complexity);
            shown.pad.category = category;
            shown.reason = suggestion.reason;
            pads.push_back (std::move (shown));
        }
        return pads;
    }
}

std::vector<ShownPad> padsFor (PadSource source, Scale scale, int complexity, const NextChordCorpus& corpus,
                               const std::vector<RelChord>& chordsSoFar)
{
    switch (source)
    {
        case PadSource::next:
            return padsOf (suggestNext (chordsSoFar, scale, corpus, paletteSize), scale, complexity, "next");
        case PadSource::colour:
            return padsOf (colourChords (scale, paletteSize), scale, complexity, "colour");
        // Shares the way out with default, so a value outside the enum gives the palette too.
        case PadSource::inKey:
        default:
            break;
    }

    std::vector<ShownPad> pads;
    // A non-const reference, so that each pad can be moved out of the temporary palette.
    for (auto& pad : buildPalette (scale, complexity))
        pads.push_back ({ std::move (pad), {} });
    return pads;
}

} // namespace cb
