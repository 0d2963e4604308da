/* A Linux action plug-in used by the tests: it answers the host's queries with the same
   buffer protocol a real plug-in uses. */
#include <string.h>

static int Answer(const char* text, char* buffer, int* size) {
    int need = (int)strlen(text) + 1;
    if (*size < need) {
        *size = need - 1;
        return -1;
    }
    memcpy(buffer, text, (size_t)need);
    return 0;
}

int qnPlg_GetSDKVersion(void) { return 2; }
int qnPlg_GetPluginName(char* b, int* s) { return Answer("Native Test Plugin", b, s); }
int qnPlg_GetPluginVersion(char* b, int* s) { return Answer("1.0.0.0", b, s); }
int qnPlg_GetAuthorInfo(char* b, int* s) { return Answer("Test author", b, s); }
int qnPlg_GetLuaVersion(char* b, int* s) { return Answer("5.1", b, s); }
int qnPlg_GetPluginActionXML(char* b, int* s) {
    return Answer("<ActionTemplates><Action><Name>Native.Hello</Name><ReturnValueType>nil</ReturnValueType>"
                  "</Action></ActionTemplates>",
                  b, s);
}
