// codepage_test.cpp - a program's text between UTF-8 and code page 437
// (dialogkit/codepage.h): every byte there and back, and what code page 437
// cannot hold.
#include "dialogkit/codepage.h"

#include <gtest/gtest.h>

#include <string>

using dialogkit::Cp437TextToUtf8;
using dialogkit::Utf8TextToCp437;

namespace {

TEST(CodePage, EveryByteComesBackThroughUtf8) {
    std::string All;
    for (int Code = 0; Code < 256; ++Code) All += static_cast<char>(Code);
    const std::string Utf8 = Cp437TextToUtf8(All);
    EXPECT_EQ(Utf8.substr(0, 128), All.substr(0, 128)); // ASCII as it is
    EXPECT_EQ(Utf8TextToCp437(Utf8), All);
}

TEST(CodePage, TextBothWays) {
    const struct {
        const char *Utf8, *Cp437;
    } Cases[] = {
        {"", ""},
        {"Save", "Save"},
        {"Caf\xC3\xA9", "Caf\x82"}, // é
        {"Zur\xC3\xBC"
         "ck",
         "Zur\x81"
         "ck"},                               // ü
        {"\xE2\x96\x91\xCF\x80", "\xB0\xE3"}, // a shade and pi, three and two bytes
    };
    for (const auto& Case : Cases) {
        EXPECT_EQ(Utf8TextToCp437(Case.Utf8), Case.Cp437) << Case.Utf8;
        EXPECT_EQ(Cp437TextToUtf8(Case.Cp437), Case.Utf8) << Case.Utf8;
    }
}

// One '?' for a character code page 437 lacks, and one for each malformed
// or cut-off sequence: its bytes up to the first that cannot go on it, as a
// UTF-8 decoder replaces them; what follows is read afresh.
TEST(CodePage, WhatCodePage437LacksBecomesAQuestionMark) {
    const struct {
        const char *Utf8, *Cp437;
    } Cases[] = {
        {"5 \xE2\x82\xAC", "5 ?"},         // the euro sign
        {"\xF0\x9F\x98\x80!", "?!"},       // a character of four bytes
        {"a\xC3", "a?"},                   // cut off at the end
        {"a\xC3(b", "a?(b"},               // cut off by a plain byte, which stays
        {"\xE2\x82", "?"},                 // three bytes cut after two
        {"\xF0\x9F\x98!", "?!"},           // four bytes cut after three
        {"\xE2\x96\xE2\x96\x91", "?\xB0"}, // cut off by the start of a shade
        {"\xC3\xA9\xA9", "\x82?"},         // a continuation byte too many
        {"\xFF\xFE", "??"},                // bytes that begin no character
        {"\x80\xBF", "??"},                // continuation bytes alone
        {"\xC0\xAF", "??"},                // an overlong slash: C0 begins none
        {"\xE0\x80\xAF", "???"},           // an overlong slash of three bytes
        {"\xED\xA0\x80", "???"},           // a surrogate
        {"\xF4\x90\x80\x80", "????"},      // above U+10FFFF
        {"\xF4\x8F\xBF", "?"},             // the last code point, cut
    };
    for (const auto& Case : Cases) EXPECT_EQ(Utf8TextToCp437(Case.Utf8), Case.Cp437) << Case.Utf8;
}

} // namespace
