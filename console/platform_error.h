// Errors of the platform services: numbered as the converter's platform numbers
// them. Every one unwinds to RunConverter, which shows the anomaly screen.
#pragma once

#include <stdexcept>
#include <string>

namespace dai {

enum class ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kSubscriptOutOfRange = 9,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

class PlatformError : public std::runtime_error {
 public:
  PlatformError(ErrorNumber number, const std::string& what)
      : std::runtime_error(what), number_(number) {}
  ErrorNumber number() const { return number_; }

 private:
  ErrorNumber number_;
};

// Thrown on the converter's thread when the run is ended from the console
// (window closed, Ctrl+Break): it unwinds without the anomaly screen.
struct RunAborted {};

}  // namespace dai
