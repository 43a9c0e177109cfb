#include <windows.h>
// windows.h first: dbt.h needs its types.
#include <dbt.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include "filechooser/drive_table_source.h"

namespace {

// The system's drives: a disk inserted or taken out, a stick plugged in or pulled, a network
// drive mapped; the system tells every top-level window with WM_DEVICECHANGE.
class SystemDriveSource : public DriveTableSource, public QAbstractNativeEventFilter {
 public:
  SystemDriveSource() { QCoreApplication::instance()->installNativeEventFilter(this); }
  ~SystemDriveSource() override {
    if (QCoreApplication::instance() != nullptr) {
      QCoreApplication::instance()->removeNativeEventFilter(this);
    }
  }

  drives::DriveTable read() const override { return drives::DriveTable::system(); }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "windows_generic_MSG") return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message == WM_DEVICECHANGE &&
        (msg->wParam == DBT_DEVICEARRIVAL || msg->wParam == DBT_DEVICEREMOVECOMPLETE)) {
      emit changed();
    }
    return false;
  }
};

}  // namespace

std::unique_ptr<DriveTableSource> machineDriveSource() {
  return std::make_unique<SystemDriveSource>();
}
