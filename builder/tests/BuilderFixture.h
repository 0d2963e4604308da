// A project document in a fresh temporary program folder (see DocumentFixture.h) with a small
// project in it, for builders to copy and build.
#pragma once

#include "model/document/tests/DocumentFixture.h"

#include "builder/tests/RecordingBuilder.h"

class BuilderTest : public DocumentTest {
protected:
    // Two archive files, one external file, a screen before and after installing, a package,
    // session variables, two configurations ("Default", "Release"), a language and an include.
    void FillProject();
};
