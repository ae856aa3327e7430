#pragma once
// The scripted SDK stand-ins live with the tests now (tests/support/FakeServices.h), out of the
// shipping library; this name keeps test files written against the old path building.
#include "support/FakeServices.h"
