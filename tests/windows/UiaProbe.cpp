// Reads the Standalone's window through Windows UI Automation as a screen reader's client does,
// and prints what it gets: "name: value" lines, or the HRESULT or silence it meets instead.
//
// The client interfaces are taken from uiautomationcore.dll at run time: MinGW's headers and
// import libraries do not declare the flat client API, and Wine does not register the COM client.
// Usage: uia_probe WINDOW_TITLE [SECONDS_TO_WAIT_PER_CALL]
#include <windows.h>

#include <oleauto.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
using HUIANODE = void*;

// Property IDs and enumerations as Windows's UIAutomationClient.h and UIAutomationCore.h give them.
constexpr int controlTypeProperty = 30003;
constexpr int nameProperty = 30005;
constexpr int frameworkIdProperty = 30024;
constexpr int valueValueProperty = 30045;
constexpr int conditionTrue = 0;
constexpr int treeScopeElement = 1;
constexpr int elementModeFull = 1;
constexpr int navigateNextSibling = 1;
constexpr int navigateFirstChild = 3;

struct UiaCondition
{
    int conditionType;
};

struct UiaCacheRequest
{
    UiaCondition* viewCondition;
    int scope;
    int* properties;
    int propertyCount;
    int* patterns;
    int patternCount;
    int elementMode;
};

using NodeFromHandle = HRESULT (WINAPI*) (HWND, HUIANODE*);
using GetPropertyValue = HRESULT (WINAPI*) (HUIANODE, int, VARIANT*);
using Navigate = HRESULT (WINAPI*) (HUIANODE, int, UiaCondition*, UiaCacheRequest*, SAFEARRAY**, BSTR*);
using NodeFromVariant = HRESULT (WINAPI*) (VARIANT*, HUIANODE*);

// {ff48dba4-60ef-4201-aa87-54103eef594e} and {30cbe57d-d9d0-452a-ab13-7ac5ac4825ee}
const CLSID cuiAutomation { 0xff48dba4, 0x60ef, 0x4201, { 0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e } };
const IID iuiAutomation { 0x30cbe57d, 0xd9d0, 0x452a, { 0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee } };

std::string narrow (const wchar_t* text)
{
    if (text == nullptr)
        return {};

    const auto size = WideCharToMultiByte (CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result (static_cast<size_t> (size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte (CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

std::string describe (const VARIANT& value)
{
    if (value.vt == VT_BSTR)
        return narrow (value.bstrVal);
    if (value.vt == VT_I4)
        return std::to_string (value.lVal);
    if (value.vt == VT_EMPTY)
        return "(empty)";
    if (value.vt == VT_UNKNOWN)
        return "(not supported)";

    return "(variant type " + std::to_string (value.vt) + ")";
}

struct Api
{
    NodeFromHandle nodeFromHandle = nullptr;
    GetPropertyValue getPropertyValue = nullptr;
    Navigate navigate = nullptr;
    NodeFromVariant nodeFromVariant = nullptr;
};

void printProperty (const Api& api, HUIANODE node, const char* label, int property)
{
    VARIANT value;
    VariantInit (&value);
    const auto result = api.getPropertyValue (node, property, &value);

    if (FAILED (result))
        std::printf ("%s: hresult 0x%08lx\n", label, static_cast<unsigned long> (result));
    else
        std::printf ("%s: %s\n", label, describe (value).c_str());

    VariantClear (&value);
    std::fflush (stdout);
}

struct NavigateCall
{
    const Api* api;
    HUIANODE from;
    int direction;
    HUIANODE found = nullptr;
    HRESULT result = E_FAIL;
};

DWORD WINAPI navigateOnItsOwnThread (void* argument)
{
    auto& call = *static_cast<NavigateCall*> (argument);
    UiaCondition anything { conditionTrue };
    UiaCacheRequest request { &anything, treeScopeElement, nullptr, 0, nullptr, 0, elementModeFull };
    SAFEARRAY* data = nullptr;
    BSTR structure = nullptr;
    call.result = call.api->navigate (call.from, call.direction, &anything, &request, &data, &structure);

    if (SUCCEEDED (call.result) && data != nullptr)
    {
        LONG first[2] { 0, 0 };
        VARIANT nodeVariant;
        VariantInit (&nodeVariant);

        if (SUCCEEDED (SafeArrayGetElement (data, first, &nodeVariant)))
            call.api->nodeFromVariant (&nodeVariant, &call.found);
    }

    return 0;
}

/** One step through the tree, given up after the timeout: Wine's may never answer. */
HUIANODE step (const Api& api, HUIANODE from, int direction, DWORD timeoutMs, bool& hung)
{
    // Left to a thread that never answers, which the process's exit ends.
    auto* call = new NavigateCall { &api, from, direction };
    const auto thread = CreateThread (nullptr, 0, navigateOnItsOwnThread, call, 0, nullptr);

    if (WaitForSingleObject (thread, timeoutMs) != WAIT_OBJECT_0)
    {
        hung = true;
        std::printf ("navigate: no answer within %lu ms\n", static_cast<unsigned long> (timeoutMs));
        return nullptr;
    }

    CloseHandle (thread);

    if (FAILED (call->result))
        std::printf ("navigate: hresult 0x%08lx\n", static_cast<unsigned long> (call->result));

    const auto found = call->found;
    delete call;
    return found;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: uia_probe WINDOW_TITLE [SECONDS_PER_CALL]\n");
        return 2;
    }

    const auto title = std::string (argv[1]);
    const DWORD timeoutMs = argc > 2 ? static_cast<DWORD> (std::atoi (argv[2]) * 1000) : 10000;
    std::wstring wideTitle (title.begin(), title.end());

    HWND window = nullptr;

    for (int i = 0; i < 600 && window == nullptr; ++i)
    {
        window = FindWindowW (nullptr, wideTitle.c_str());
        Sleep (100);
    }

    if (window == nullptr)
    {
        std::printf ("window: not found\n");
        return 1;
    }

    wchar_t className[256] {};
    GetClassNameW (window, className, 256);
    std::printf ("window: found\nwindow class: %s\n", narrow (className).c_str());

    // The window is there before the editor inside it is: give the application a moment.
    Sleep (10000);
    CoInitializeEx (nullptr, COINIT_APARTMENTTHREADED);

    // Whether the window's thread answers messages at all, and what it answers when UI Automation
    // asks it for its root element.
    DWORD_PTR ignored = 0;
    const auto alive = SendMessageTimeoutW (window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &ignored);
    std::printf ("window thread: %s\n", alive != 0 ? "answers" : "no answer");

    constexpr LPARAM uiaRootObjectId = -25;
    DWORD_PTR answer = 0;
    const auto sent = SendMessageTimeoutW (window, WM_GETOBJECT, 0, uiaRootObjectId, SMTO_ABORTIFHUNG, 10000, &answer);
    std::printf ("root object request: %s, lresult %s\n", sent != 0 ? "answered" : "no answer",
                 answer != 0 ? "non-zero (a provider)" : "zero");

    IUnknown* client = nullptr;
    const auto created = CoCreateInstance (cuiAutomation, nullptr, CLSCTX_INPROC_SERVER, iuiAutomation,
                                           reinterpret_cast<void**> (&client));
    std::printf ("com client: hresult 0x%08lx\n", static_cast<unsigned long> (created));

    if (client != nullptr)
        client->Release();

    const auto library = LoadLibraryW (L"uiautomationcore.dll");
    Api api;

    if (library != nullptr)
    {
        api.nodeFromHandle = reinterpret_cast<NodeFromHandle> (GetProcAddress (library, "UiaNodeFromHandle"));
        api.getPropertyValue = reinterpret_cast<GetPropertyValue> (GetProcAddress (library, "UiaGetPropertyValue"));
        api.navigate = reinterpret_cast<Navigate> (GetProcAddress (library, "UiaNavigate"));
        api.nodeFromVariant = reinterpret_cast<NodeFromVariant> (GetProcAddress (library, "UiaHUiaNodeFromVariant"));
    }

    if (api.nodeFromHandle == nullptr || api.getPropertyValue == nullptr)
    {
        std::printf ("flat client api: missing\n");
        return 1;
    }

    HUIANODE root = nullptr;
    auto fromHandle = api.nodeFromHandle (window, &root);

    for (int attempt = 0; attempt < 5 && FAILED (fromHandle); ++attempt)
    {
        Sleep (1000);
        fromHandle = api.nodeFromHandle (window, &root);
    }

    std::printf ("node from window: hresult 0x%08lx\n", static_cast<unsigned long> (fromHandle));

    if (FAILED (fromHandle) || root == nullptr)
        return 1;

    printProperty (api, root, "window name", nameProperty);
    printProperty (api, root, "window control type", controlTypeProperty);
    printProperty (api, root, "window framework", frameworkIdProperty);

    if (api.navigate == nullptr || api.nodeFromVariant == nullptr)
    {
        std::printf ("navigate: missing\n");
        std::fflush (stdout);
        ExitProcess (0);
    }

    // Depth first through the tree below the window, printing every element's name and value.
    bool hung = false;
    HUIANODE stack[64] {};
    int depth = 0;
    auto* node = step (api, root, navigateFirstChild, timeoutMs, hung);

    while (node != nullptr && ! hung)
    {
        printProperty (api, node, "element", nameProperty);
        printProperty (api, node, "  control type", controlTypeProperty);
        printProperty (api, node, "  value", valueValueProperty);

        if (auto* child = step (api, node, navigateFirstChild, timeoutMs, hung); child != nullptr && depth < 63)
        {
            stack[depth++] = node;
            node = child;
            continue;
        }

        auto* next = hung ? nullptr : step (api, node, navigateNextSibling, timeoutMs, hung);

        while (next == nullptr && depth > 0 && ! hung)
            next = step (api, stack[--depth], navigateNextSibling, timeoutMs, hung);

        node = next;
    }

    std::printf ("walk: %s\n", hung ? "stopped" : "complete");
    std::fflush (stdout);

    // A call still hung inside Wine would keep the process from ending by itself.
    ExitProcess (0);
}
