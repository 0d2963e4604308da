#include "model/document/VRKDocSerializeData.h"

// The record is never stored; the run-time class serves the serializer's type test.
VRK_IMPLEMENT_SERIAL(CVRKDocSerializeData, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)
