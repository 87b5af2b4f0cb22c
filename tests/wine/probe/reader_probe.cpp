// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// A screen reader's view of another program's window, as MSAA gives it across processes
// (AccessibleObjectFromWindow on the window's client, AccessibleChildren): one line for the
// client and one for each child, "name<TAB>role<TAB>state<TAB>default action", role and state
// as hexadecimal numbers; with a name after the title, it carries out that child's default
// action instead, as a reader's "press" does. For the Wine end-to-end tests of what readers read.
//   reader_probe.exe TITLE [NAME]
// Ends with 0, 1 when no shown window has that title, 2 when MSAA gives nothing for it, 3 when
// no child has that name or its action fails.
#include <windows.h>
// After windows.h.
#include <ole2.h>
#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Msaa.h"
#include "OtherWindow.h"

namespace {

std::string Take(IAccessible* object, LONG id,
                 HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
  BSTR text = nullptr;
  if ((object->*get)(Child(id), &text) != S_OK) return {};
  std::string utf8 = Utf8(text);
  SysFreeString(text);
  return utf8;
}

long Number(IAccessible* object, LONG id,
            HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) {
  VARIANT value;
  VariantInit(&value);
  if (FAILED((object->*get)(Child(id), &value)) || V_VT(&value) != VT_I4) return -1;
  return V_I4(&value);
}

void Say(IAccessible* object, LONG id) {
  std::printf("%s\t%lx\t%lx\t%s\n", Take(object, id, &IAccessible::get_accName).c_str(),
              Number(object, id, &IAccessible::get_accRole),
              Number(object, id, &IAccessible::get_accState),
              Take(object, id, &IAccessible::get_accDefaultAction).c_str());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2 || argc > 3) return 4;
  const HWND window = OtherProgramsWindow(argv[1]);
  if (window == nullptr) return 1;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IAccessible* object = nullptr;
  if (AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                 reinterpret_cast<void**>(&object)) != S_OK ||
      object == nullptr) {
    return 2;
  }
  LONG count = 0;
  object->get_accChildCount(&count);
  std::vector<VARIANT> children(static_cast<std::size_t>(count > 0 ? count : 0));
  LONG got = 0;
  if (count > 0) AccessibleChildren(object, 0, count, children.data(), &got);
  int result = 0;
  if (argc == 2) Say(object, CHILDID_SELF);
  if (argc == 3) result = 3;
  const std::string wanted = argc == 3 ? Utf8(argv[2]) : std::string();
  for (LONG i = 0; i < got; ++i) {
    VARIANT& child = children.at(static_cast<std::size_t>(i));
    if (V_VT(&child) == VT_I4) {
      if (argc == 2) {
        Say(object, V_I4(&child));
      } else if (Take(object, V_I4(&child), &IAccessible::get_accName) == wanted &&
                 object->accDoDefaultAction(child) == S_OK) {
        result = 0;
      }
    } else if (V_VT(&child) == VT_DISPATCH && argc == 2) {
      // A child that is an object of its own: a window (a dialog's controls are), read by its
      // client as a reader reads it.
      IAccessible* own = nullptr;
      HWND window = nullptr;
      if (V_DISPATCH(&child) != nullptr &&
          SUCCEEDED(V_DISPATCH(&child)->QueryInterface(__uuidof(IAccessible),
                                                       reinterpret_cast<void**>(&own)))) {
        WindowFromAccessibleObject(own, &window);
        own->Release();
      }
      IAccessible* client = nullptr;
      if (window != nullptr && AccessibleObjectFromWindow(
                                   window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&client)) == S_OK) {
        Say(client, CHILDID_SELF);
        client->Release();
      }
    }
    VariantClear(&child);
  }
  object->Release();
  std::fflush(stdout);
  CoUninitialize();
  return result;
}
