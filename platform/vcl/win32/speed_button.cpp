#include "platform/vcl/speed_button.h"

#include <windows.h>

#include "platform/vcl/form.h"
#include "platform/vcl/win32/native.h"
#include "platform/vcl/win32/text.h"

namespace vcl {

namespace {

const wchar_t kSpeedButtonClass[] = L"VessiroMuxSpeedButton";
// A press asked for by assistive technology, run from the message loop.
constexpr UINT kPress = WM_APP + 1;

// Drawn by its own window procedure: the form's graphics below it (the speaker square
// shows through), and a frame while the mouse is over it or presses it. It never takes
// the focus, which a BUTTON would on every click.
class SpeedButtonImpl : public TControl::Impl {
 public:
  explicit SpeedButtonImpl(TForm& owner) : Impl(owner, RegisteredClass(), 0), owner_(owner) {}

  void Name(const std::string& name) override {
    SetWindowTextW(Handle(), win32::WideFromUtf8(name).c_str());
  }

  win32::TAccessibleFacts AccessibleFacts() const override { return PushButtonFacts(); }
  bool DoDefaultAction() override { return PostPress(kPress); }

  void Press() {
    auto& button = static_cast<TSpeedButton&>(Control());
    button.Click();
  }

 private:
  static const wchar_t* RegisteredClass() {
    static const ATOM windowClass =
        win32::RegisterWindowClass(kSpeedButtonClass, WindowProc, nullptr);
    (void)windowClass;
    return kSpeedButtonClass;
  }

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TControl* control = FromHandle(window);
    if (control == nullptr)
      return DefWindowProcW(window, message, wParam, lParam);
    return static_cast<SpeedButtonImpl&>(control->Native()).OnMessage(message, wParam, lParam);
  }

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = Handle();
    switch (message) {
      case WM_ERASEBKGND:
        return 1;  // WM_PAINT draws everything
      case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        Draw(dc, paint.rcPaint);
        EndPaint(window, &paint);
        return 0;
      }
      case WM_MOUSEMOVE:
        if (!hot_) {
          TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
          TrackMouseEvent(&track);
          SetState(true, pressed_);
        }
        return 0;
      case WM_MOUSELEAVE:
        SetState(false, pressed_);
        return 0;
      case WM_LBUTTONDOWN:
        SetCapture(window);
        SetState(hot_, true);
        return 0;
      case WM_LBUTTONUP: {
        const bool wasPressed = pressed_;
        ReleaseCapture();  // WM_CAPTURECHANGED ends the press
        RECT client;
        GetClientRect(window, &client);
        POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (wasPressed && PtInRect(&client, point))
          Press();
        return 0;
      }
      case WM_CAPTURECHANGED:
        SetState(hot_, false);
        return 0;
      case kPress:
        Press();
        return 0;
      case WM_GETOBJECT:
        if (LRESULT object = win32::AccessibleObjectResult(window, wParam, lParam))
          return object;
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  void SetState(bool hot, bool pressed) {
    if (hot == hot_ && pressed == pressed_)
      return;
    hot_ = hot;
    pressed_ = pressed;
    InvalidateRect(Handle(), nullptr, FALSE);
  }

  void Draw(HDC dc, const RECT& area) const {
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    RECT onForm = area;
    OffsetRect(&onForm, Bounds.left, Bounds.top);
    owner_.Native().PaintGraphics(dc, {-Bounds.left, -Bounds.top}, onForm);
    if (!hot_ && !pressed_)
      return;
    RECT frame;
    GetClientRect(Handle(), &frame);
    DrawEdge(dc, &frame, pressed_ ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  }

  TForm& owner_;
  bool hot_ = false;
  bool pressed_ = false;
};

}  // namespace

TSpeedButton::TSpeedButton(TForm& owner)
    : TControl(owner, std::make_unique<SpeedButtonImpl>(owner)) {}

void TSpeedButton::Click() {
  if (Enabled() && OnClick)
    OnClick(this);
}

}  // namespace vcl
