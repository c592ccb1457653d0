// Reads the Standalone's window through Windows UI Automation as a screen reader's client does,
// and prints what it gets: "name: value" lines, or the HRESULT or silence it meets instead.
//
// The client interfaces are taken from uiautomationcore.dll at run time: MinGW's headers and
// import libraries do not declare the flat client API, and Wine does not register the COM client.
// Every UI Automation call runs on one worker thread that the main thread watches: a call that
// does not return within the per-call time is reported and the probe ends without waiting for it.
// Usage: uia_probe WINDOW_TITLE [SECONDS_PER_CALL [SECONDS_FOR_THE_APPLICATION_TO_START]]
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
constexpr int automationIdProperty = 30011;
constexpr int frameworkIdProperty = 30024;
constexpr int valueValueProperty = 30045;
constexpr int conditionTrue = 0;
constexpr int treeScopeElement = 1;
constexpr int elementModeFull = 1;
constexpr int navigateNextSibling = 1;
constexpr int navigateFirstChild = 3;
constexpr int maxElements = 200;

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

void printResult (const char* label, HRESULT result)
{
    std::printf ("%s: hresult 0x%08lx\n", label, static_cast<unsigned long> (result));
    std::fflush (stdout);
}

double secondsSince (ULONGLONG startMs) { return static_cast<double> (GetTickCount64() - startMs) / 1000.0; }

/** The application's own top-level window: visible, of a JUCE window class, in another process.
    JUCE's hidden message window and a tooltip are top-level windows of the application too. */
struct WindowSearch
{
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK considerWindow (HWND window, LPARAM argument)
{
    auto& search = *reinterpret_cast<WindowSearch*> (argument);
    wchar_t text[256] {};
    wchar_t className[256] {};
    GetWindowTextW (window, text, 256);
    GetClassNameW (window, className, 256);
    DWORD process = 0;
    GetWindowThreadProcessId (window, &process);

    if (search.title == text && std::wstring (className).rfind (L"JUCE_", 0) == 0 && IsWindowVisible (window)
        && process != GetCurrentProcessId())
    {
        search.found = window;
        return FALSE;
    }

    return TRUE;
}

HWND findApplicationWindow (const std::string& title, ULONGLONG deadlineMs)
{
    WindowSearch search { std::wstring (title.begin(), title.end()) };

    while (search.found == nullptr && GetTickCount64() < deadlineMs)
    {
        EnumWindows (considerWindow, reinterpret_cast<LPARAM> (&search));

        if (search.found == nullptr)
            Sleep (250);
    }

    return search.found;
}

bool answers (HWND window, DWORD& error)
{
    DWORD_PTR ignored = 0;
    SetLastError (0);
    const auto answered = SendMessageTimeoutW (window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored) != 0;
    error = answered ? 0 : GetLastError();
    return answered;
}

/** The application's window once its thread answers messages. While the application starts, its
    thread has not yet read its queue (Wine, like Windows, then reports it as hung at once), and
    JUCE's Standalone replaces the window it first makes by a new one as it sets the window up. */
HWND findAnsweringWindow (const std::string& title, ULONGLONG deadlineMs)
{
    const auto startMs = GetTickCount64();
    int tries = 0;
    DWORD error = 0;

    while (GetTickCount64() < deadlineMs)
    {
        const auto window = findApplicationWindow (title, deadlineMs);

        if (window == nullptr)
            break;

        if (tries == 0)
            std::printf ("window: found\n");

        if (answers (window, error))
        {
            wchar_t className[256] {};
            GetClassNameW (window, className, 256);
            std::printf ("window class: %s\nwindow thread: answers (after %.1f s, %d earlier tries)\n",
                         narrow (className).c_str(), secondsSince (startMs), tries);
            return window;
        }

        if (tries++ == 0)
            std::printf ("window thread: first try: no answer (error %lu)\n", static_cast<unsigned long> (error));

        Sleep (500);
    }

    std::printf (tries == 0 ? "window: not found\n" : "window thread: no answer (last error %lu)\n",
                 static_cast<unsigned long> (error));
    return nullptr;
}

struct Api
{
    NodeFromHandle nodeFromHandle = nullptr;
    GetPropertyValue getPropertyValue = nullptr;
    Navigate navigate = nullptr;
    NodeFromVariant nodeFromVariant = nullptr;
};

/** The worker's side of the watch: each call names itself before it starts and reports when it
    returned, so that the main thread can tell which one never did. */
struct Watch
{
    HANDLE returned = CreateEventW (nullptr, FALSE, FALSE, nullptr);
    const char* volatile pending = "";

    void starting (const char* call) { pending = call; }
    void done() const { SetEvent (returned); }
};

struct Probe
{
    HWND window;
    Watch watch;
    Api api;

    void printProperty (HUIANODE node, const char* label, int property)
    {
        VARIANT value;
        VariantInit (&value);
        watch.starting (label);
        const auto result = api.getPropertyValue (node, property, &value);
        watch.done();

        if (FAILED (result))
            printResult (label, result);
        else
            std::printf ("%s: %s\n", label, describe (value).c_str());

        VariantClear (&value);
        std::fflush (stdout);
    }

    HUIANODE step (HUIANODE from, int direction)
    {
        UiaCondition anything { conditionTrue };
        UiaCacheRequest request { &anything, treeScopeElement, nullptr, 0, nullptr, 0, elementModeFull };
        SAFEARRAY* data = nullptr;
        BSTR structure = nullptr;
        watch.starting (direction == navigateFirstChild ? "navigate to first child" : "navigate to next sibling");
        const auto result = api.navigate (from, direction, &anything, &request, &data, &structure);
        watch.done();

        if (FAILED (result))
            printResult ("navigate", result);

        HUIANODE found = nullptr;

        if (SUCCEEDED (result) && data != nullptr)
        {
            LONG first[2] { 0, 0 };
            VARIANT nodeVariant;
            VariantInit (&nodeVariant);

            if (SUCCEEDED (SafeArrayGetElement (data, first, &nodeVariant)))
                api.nodeFromVariant (&nodeVariant, &found);
        }

        return found;
    }

    bool loadClientApi()
    {
        IUnknown* client = nullptr;
        watch.starting ("com client");
        const auto created = CoCreateInstance (cuiAutomation, nullptr, CLSCTX_INPROC_SERVER, iuiAutomation,
                                               reinterpret_cast<void**> (&client));
        watch.done();
        printResult ("com client", created);

        if (client != nullptr)
            client->Release();

        if (const auto library = LoadLibraryW (L"uiautomationcore.dll"))
        {
            api.nodeFromHandle = reinterpret_cast<NodeFromHandle> (GetProcAddress (library, "UiaNodeFromHandle"));
            api.getPropertyValue = reinterpret_cast<GetPropertyValue> (GetProcAddress (library, "UiaGetPropertyValue"));
            api.navigate = reinterpret_cast<Navigate> (GetProcAddress (library, "UiaNavigate"));
            api.nodeFromVariant =
                reinterpret_cast<NodeFromVariant> (GetProcAddress (library, "UiaHUiaNodeFromVariant"));
        }

        const auto complete = api.nodeFromHandle != nullptr && api.getPropertyValue != nullptr
                              && api.navigate != nullptr && api.nodeFromVariant != nullptr;
        std::printf ("flat client api: %s\n", complete ? "present" : "missing");
        return complete;
    }

    HUIANODE windowElement()
    {
        HUIANODE root = nullptr;
        watch.starting ("node from window");
        const auto result = api.nodeFromHandle (window, &root);
        watch.done();
        printResult ("node from window", result);
        return SUCCEEDED (result) ? root : nullptr;
    }

    /** Depth first through the tree below the window, printing every element's name and value. */
    void walkBelow (HUIANODE root)
    {
        HUIANODE stack[64] {};
        int depth = 0;
        int elements = 0;
        auto* node = step (root, navigateFirstChild);

        // Bounded, should a broken tree lead round in a circle.
        while (node != nullptr && ++elements <= maxElements)
        {
            printProperty (node, "element", nameProperty);
            printProperty (node, "  control type", controlTypeProperty);
            printProperty (node, "  value", valueValueProperty);

            if (auto* child = step (node, navigateFirstChild); child != nullptr && depth < 63)
            {
                stack[depth++] = node;
                node = child;
                continue;
            }

            auto* next = step (node, navigateNextSibling);

            while (next == nullptr && depth > 0)
                next = step (stack[--depth], navigateNextSibling);

            node = next;
        }

        std::printf ("walk: %s\n", node == nullptr ? "complete" : "stopped at the element limit");
    }

    void run()
    {
        CoInitializeEx (nullptr, COINIT_MULTITHREADED);

        if (! loadClientApi())
            return;

        auto* root = windowElement();

        if (root == nullptr)
            return;

        printProperty (root, "window name", nameProperty);
        printProperty (root, "window control type", controlTypeProperty);
        printProperty (root, "window framework", frameworkIdProperty);
        printProperty (root, "window automation id", automationIdProperty);
        printProperty (root, "window value", valueValueProperty);
        walkBelow (root);
    }
};

DWORD WINAPI runProbe (void* probe)
{
    static_cast<Probe*> (probe)->run();
    std::fflush (stdout);
    return 0;
}

/** Leaves at once: a call still hung inside Wine's UI Automation must not hold the process. */
[[noreturn]] void leave (int code)
{
    std::fflush (stdout);
    TerminateProcess (GetCurrentProcess(), static_cast<UINT> (code));
    ExitProcess (static_cast<UINT> (code));
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: uia_probe WINDOW_TITLE [SECONDS_PER_CALL [SECONDS_TO_START]]\n");
        return 2;
    }

    const auto title = std::string (argv[1]);
    const DWORD callTimeoutMs = argc > 2 ? static_cast<DWORD> (std::atoi (argv[2]) * 1000) : 10000;
    const ULONGLONG startTimeoutMs = argc > 3 ? static_cast<ULONGLONG> (std::atoi (argv[3]) * 1000) : 90000;
    const auto startDeadlineMs = GetTickCount64() + startTimeoutMs;

    const auto window = findAnsweringWindow (title, startDeadlineMs);

    if (window == nullptr)
        leave (1);

    static Probe probe { window };
    const auto worker = CreateThread (nullptr, 0, runProbe, &probe, 0, nullptr);
    const HANDLE events[] { worker, probe.watch.returned };

    for (;;)
    {
        const auto woken = WaitForMultipleObjects (2, events, FALSE, callTimeoutMs);

        if (woken == WAIT_OBJECT_0)
            leave (0);

        if (woken != WAIT_OBJECT_0 + 1)
        {
            std::printf ("%s: no answer within %lu ms\n", probe.watch.pending,
                         static_cast<unsigned long> (callTimeoutMs));
            std::printf ("walk: stopped\n");
            DWORD error = 0;
            std::printf ("window thread after that: %s\n", answers (window, error) ? "answers" : "no answer");
            leave (0);
        }
    }
}
