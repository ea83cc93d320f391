// A program that links the libraries but names none of their classes still has every validator
// class and the formatted line registered: the records are kept by the way the libraries are
// linked, not by references from the classes' code. This binary refers to the classes only by
// their registered names.
#include <gtest/gtest.h>

#include <valdemo/objects/stream.h>

using namespace valdemo;

namespace {

TEST(Registry, EveryClassOfTheLibrariesIsRegisteredWithoutBeingNamed) {
    const char* names[] = {// validation
                           "TValidator", "TFilterValidator", "TRangeValidator",
                           "TPXPictureValidator", "TLookupValidator", "TStringLookupValidator",
                           // custom
                           "TNumericValidator", "TEmptyPXValidator", "TDoubleValidator",
                           "TICStringLookupValidator", "TPXCustMsgValidator", "TFormattedNumeric",
                           // framework classes the validators and the formatted line build on
                           "TStringCollection", "TInputLine"};
    for (const char* name : names) {
        const TStreamableClass* cls = TStreamableClass::lookup(name);
        ASSERT_NE(cls, nullptr) << name;
        ASSERT_NE(cls->build, nullptr) << name;
        TStreamable* built = cls->build();
        ASSERT_NE(built, nullptr) << name;
        EXPECT_STREQ(built->streamableName(), name);
        destroyStreamable(built);
    }
}

}  // namespace
