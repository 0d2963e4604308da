/*
 * Registers the action editor's pair for archives with versionable schema 1.
 */
#include "screens/QNActionEditorObject.h"

VRK_IMPLEMENT_SERIAL(CQNActionEditorObject, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)
