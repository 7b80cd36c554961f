/*
 * Checks the fault text that content::svgFault returns for a picture given as text. A picture that
 * can be drawn yields an empty string, a faulty one a message that begins with the reason. Both
 * tests walk a table of literals, so a new rule is covered by adding a row.
 */
#include "content/SvgCheck.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SvgCheck, AcceptsPicturesAsEditorsWriteThem) {
    const char* pictures[] = {
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512"><path d="M0 0H9V9Z"/></svg>)",
        // An editor's prologue, comments, groups, a self-closed root attribute list and commas.
        "<?xml version=\"1.0\"?>\n<!-- drawn by hand -->\n<svg viewBox='0,0,16,16' width=\"16\">\n"
        "<g id=\"a\"><rect x=\"1\" y=\"1\" width=\"4\" height=\"4\"/></g>\n<circle r=\"2\"></circle></svg>\n",
    };
    for (const char* picture : pictures)
        EXPECT_EQ(content::svgFault(picture), "") << picture;
}

TEST(SvgCheck, NamesWhatKeepsAPictureFromBeingDrawn) {
    struct Case {
        const char* text;
        const char* fault;
    };
    // The three viewBox rows differ only in the attribute: absent, zero wide, or holding a word
    // where a number belongs. They share one message, so the check treats an unusable viewBox like
    // a missing one.
    const Case cases[] = {
        {"", "no <svg> element"},
        {"\x89PNG\r\n", "no <svg> element"},
        {R"(<html><path d="M0 0"/></html>)", "the picture is not an <svg> element but <html>"},
        {R"(<svg><path d="M0 0"/></svg>)", "<svg> needs a viewBox"},
        {R"(<svg viewBox="0 0 0 10"><path d="M0 0"/></svg>)", "<svg> needs a viewBox"},
        {R"(<svg viewBox="0 0 ten 10"><path d="M0 0"/></svg>)", "<svg> needs a viewBox"},
        {R"(<svg viewBox="0 0 10 10"><path d="M0 0"/>)", "<svg> is never closed"},
        {R"(<svg viewBox="0 0 10 10"><g><path d="M0 0"/></svg>)", "</svg> closes <g>"},
        {R"(<svg viewBox="0 0 10 10"><path d="M0 0)", "the file ends inside a tag"},
        {R"(<svg viewBox="0 0 10 10"><!-- <path d="M0 0"/></svg>)", "a comment is never closed"},
        {R"(<svg viewBox="0 0 10 10"><text>Hi</text></svg>)", "nothing to draw"},
        {R"(<svg viewBox="0 0 10 10"><path d="M0 0"/></svg><svg viewBox="0 0 1 1"/>)",
         "more than one element at the top"},
    };
    for (const Case& c : cases) {
        const std::string fault = content::svgFault(c.text);
        // rfind from position 0 can match only at the start, so the message must begin with the
        // row's text but may go on with details.
        EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << "for " << c.text << " got \"" << fault << "\"";
    }
}

} // namespace
