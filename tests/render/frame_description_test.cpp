// The frame the GL view and lumora-render describe from what each holds.

#include <clocale>

#include <gtest/gtest.h>

#include "render/images/FrameDescription.h"
#include "render/images/MaterialSource.h"

namespace {

// Editor fields holding the given colours and parameter texts.
class Fields : public MaterialSource {
public:
    Fields(const wxColour (&colours)[3], const wxString (&texts)[2])
    {
        for (int i = 0; i < 3; ++i)
            m_colours[i] = colours[i];
        for (int i = 0; i < 2; ++i)
            m_texts[i] = texts[i];
    }
    wxColour GetParameterColour(int index) const override { return m_colours[index]; }
    wxString GetParameterText(int index) const override { return m_texts[index]; }

private:
    wxColour m_colours[3];
    wxString m_texts[2];
};

// Each colour and each parameter of the frame comes from its own field, the parameter texts
// read as the view reads them: the leading number, 0 for a text that starts with none.
TEST(FrameDescription, MaterialComesFromEachFieldAsTheViewReadsIt)
{
    std::setlocale(LC_ALL, "C");
    const wxColour colours[3] = {wxColour(10, 20, 30), wxColour(40, 50, 60), wxColour(70, 80, 90)};
    struct Case {
        wxString texts[2];
        float parameters[2];
    };
    const Case cases[] = {
        {{"0.25", "-3"}, {0.25f, -3.0f}},
        {{"1.5 (brighter)", "  2e1"}, {1.5f, 20.0f}},
        {{"abc", "0.5"}, {0.0f, 0.5f}},
        {{"7", ""}, {7.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const FrameMaterial material = MaterialOf(Fields(colours, c.texts));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(material.colours[i], colours[i]) << "colour " << i;
        for (int i = 0; i < 2; ++i)
            EXPECT_FLOAT_EQ(material.parameters[i], c.parameters[i])
                << "parameter " << i << " \"" << c.texts[i] << "\"";
        const FrameDescription frame =
            DescribeFrame(64, 48, ViewState{}, BuiltInStart(), FrameToggles{}, material, FrameInputs{});
        EXPECT_EQ(frame.ambient, colours[0]);
        EXPECT_EQ(frame.diffuse, colours[1]);
        EXPECT_EQ(frame.specular, colours[2]);
        EXPECT_FLOAT_EQ(frame.parameter0, c.parameters[0]);
        EXPECT_FLOAT_EQ(frame.parameter1, c.parameters[1]);
    }
}

}  // namespace
