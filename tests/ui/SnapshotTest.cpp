#include "tools/editor-snapshot/EditorScenes.h"
#include "ui/theme/Theme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

// Fresh renders of the editor against the committed reference images.
//
// Two counts, each with its own limit:
//   - strong differences: pixels whose colour differs by more than 48 on
//     some channel from every pixel of the 3 x 3 neighbourhood at the same
//     place in the other image (checked both ways). A missing, moved or
//     recoloured element makes hundreds of these; font rasterisation
//     differences (hinting, a FreeType update) move glyph edges by less than
//     a pixel and make almost none.
//   - faint differences: the same with a threshold of 4. A flat area in a
//     wrong colour (surface instead of surface2, say) shows up here.
// To refresh the references after an intended change of the look, run
//   editor-snapshot tests/ui/reference
// and look at every image before committing it.
namespace
{
const juce::File referenceFolder = juce::File (VANTOR_SOURCE_DIR).getChildFile ("tests/ui/reference");
const juce::File outputFolder = juce::File (VANTOR_BINARY_DIR).getChildFile ("ui-snapshots");

int channelDistance (juce::PixelARGB a, juce::PixelARGB b)
{
    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()), std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()));
}

struct Difference
{
    int strong = 0;
    int faint = 0;
    juce::Image map; // red where strong, grey where faint
};

// The smallest distance from pixel (x, y) of `a` to the 3 x 3 neighbourhood around (x, y) in `b`.
int neighbourhoodDistance (const juce::Image::BitmapData& a, const juce::Image::BitmapData& b, int x, int y)
{
    const auto p = a.getPixelColour (x, y).getPixelARGB();
    auto best = 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const auto nx = x + dx;
            const auto ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < b.width && ny < b.height)
                best = juce::jmin (best, channelDistance (p, b.getPixelColour (nx, ny).getPixelARGB()));
        }
    return best;
}

Difference compare (const juce::Image& actual, const juce::Image& expected)
{
    Difference d;
    d.map = juce::Image (juce::Image::RGB, actual.getWidth(), actual.getHeight(), true);
    const juce::Image::BitmapData a (actual, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData e (expected, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
        {
            const auto distance = juce::jmax (neighbourhoodDistance (a, e, x, y), neighbourhoodDistance (e, a, x, y));
            if (distance > 48)
            {
                ++d.strong;
                d.map.setPixelAt (x, y, juce::Colours::red);
            }
            else if (distance > 4)
            {
                ++d.faint;
                d.map.setPixelAt (x, y, juce::Colours::grey);
            }
        }
    return d;
}

struct Case
{
    const Scene* scene;
    float scale;
};

void PrintTo (const Case& c, std::ostream* os)
{
    *os << c.scene->name << " at " << c.scale << "x";
}

std::vector<Case> everySceneAtBothScales()
{
    std::vector<Case> cases;
    for (const auto& scene : EditorScenes::all())
        for (const auto scale : { 1.0f, 2.0f })
            cases.push_back ({ &scene, scale });
    return cases;
}

class EditorSnapshot : public ::testing::TestWithParam<Case>
{
};
} // namespace

TEST_P (EditorSnapshot, MatchesTheReferenceImage)
{
    if (Theme::uiFamily() != "DejaVu Sans")
        GTEST_SKIP() << "the references are drawn in DejaVu Sans; this system's UI family is " << Theme::uiFamily();

    const auto c = GetParam();
    const auto baseName = juce::String (c.scene->name) + (c.scale > 1.0f ? "@2x" : "");
    const auto referenceFile = referenceFolder.getChildFile (baseName + ".png");
    const auto actual = EditorScenes::render (*c.scene, c.scale);

    outputFolder.createDirectory();
    EditorScenes::writePng (actual, outputFolder.getChildFile (baseName + ".png"));

    ASSERT_TRUE (referenceFile.existsAsFile()) << referenceFile.getFullPathName();
    const auto expected = juce::ImageFileFormat::loadFrom (referenceFile);
    ASSERT_TRUE (expected.isValid());
    ASSERT_EQ (actual.getWidth(), juce::roundToInt (900 * c.scale));
    ASSERT_EQ (actual.getHeight(), juce::roundToInt (560 * c.scale));
    ASSERT_EQ (expected.getBounds(), actual.getBounds());

    const auto d = compare (actual, expected);
    const auto pixels = actual.getWidth() * actual.getHeight();
    EXPECT_LE (d.strong, 40 * (int) (c.scale * c.scale)) << "see " << outputFolder.getFullPathName();
    EXPECT_LE (d.faint, pixels / 400) << "see " << outputFolder.getFullPathName();
    if (d.strong > 0 || d.faint > 0)
        EditorScenes::writePng (d.map, outputFolder.getChildFile (baseName + "-diff.png"));
}

INSTANTIATE_TEST_SUITE_P (Scenes, EditorSnapshot, ::testing::ValuesIn (everySceneAtBothScales()),
                          [] (const ::testing::TestParamInfo<Case>& param)
                          {
                              auto name = juce::String (param.param.scene->name).replace ("-", "_");
                              return (name + (param.param.scale > 1.0f ? "_2x" : "_1x")).toStdString();
                          });

// The comparison itself must catch what it is meant to catch.
TEST (EditorSnapshotComparison, CatchesAMissingElementAMovedOneAndAWrongColour)
{
    const auto reference = EditorScenes::render ("editor-hint", 1.0f);
    const auto withoutHint = EditorScenes::render ("editor", 1.0f);
    EXPECT_GT (compare (withoutHint, reference).strong, 40);

    auto moved = reference.createCopy();
    {
        juce::Graphics g (moved);
        g.drawImageAt (reference.getClippedImage ({ 490, 0, 410, 55 }), 493, 0);
    }
    EXPECT_GT (compare (moved, reference).strong, 40);

    auto recoloured = reference.createCopy();
    {
        juce::Graphics g (recoloured);
        g.setColour (Theme::surface2);
        g.fillRect (0, 100, 900, 360); // the body in the button colour instead of the background
    }
    const auto d = compare (recoloured, reference);
    EXPECT_GT (d.faint, 900 * 560 / 400);

    EXPECT_EQ (compare (reference, reference).strong, 0);
    EXPECT_EQ (compare (reference, reference).faint, 0);
}
