// The one table from the Windows error codes that a user meets to the
// runtime's failure causes. Nothing here calls the system, so the table is
// built and tested on every platform; the codes are those of the system's
// headers, which the Windows layer checks against them.
#pragma once

#include <cstdint>

#include "textio/platform/platform.h"

namespace textio::windows_rules {

// The codes of the table, named as the system's headers name them.
namespace win32_error {
inline constexpr std::uint32_t FILE_NOT_FOUND = 2;
inline constexpr std::uint32_t PATH_NOT_FOUND = 3;
inline constexpr std::uint32_t TOO_MANY_OPEN_FILES = 4;
inline constexpr std::uint32_t ACCESS_DENIED = 5;
inline constexpr std::uint32_t INVALID_DRIVE = 15;
inline constexpr std::uint32_t WRITE_PROTECT = 19;
inline constexpr std::uint32_t NOT_READY = 21;
inline constexpr std::uint32_t SHARING_VIOLATION = 32;
inline constexpr std::uint32_t LOCK_VIOLATION = 33;
inline constexpr std::uint32_t HANDLE_DISK_FULL = 39;
inline constexpr std::uint32_t REM_NOT_LIST = 51;
inline constexpr std::uint32_t BAD_NETPATH = 53;
inline constexpr std::uint32_t NETWORK_BUSY = 54;
inline constexpr std::uint32_t DEV_NOT_EXIST = 55;
inline constexpr std::uint32_t BAD_NET_RESP = 58;
inline constexpr std::uint32_t UNEXP_NET_ERR = 59;
inline constexpr std::uint32_t NETNAME_DELETED = 64;
inline constexpr std::uint32_t NETWORK_ACCESS_DENIED = 65;
inline constexpr std::uint32_t BAD_NET_NAME = 67;
inline constexpr std::uint32_t FILE_EXISTS = 80;
inline constexpr std::uint32_t INVALID_PARAMETER = 87;
inline constexpr std::uint32_t DRIVE_LOCKED = 108;
inline constexpr std::uint32_t BROKEN_PIPE = 109;
inline constexpr std::uint32_t DISK_FULL = 112;
inline constexpr std::uint32_t INVALID_NAME = 123;
inline constexpr std::uint32_t BAD_PATHNAME = 161;
inline constexpr std::uint32_t ALREADY_EXISTS = 183;
inline constexpr std::uint32_t FILENAME_EXCED_RANGE = 206;
inline constexpr std::uint32_t FILE_TOO_LARGE = 223;
inline constexpr std::uint32_t NO_DATA = 232;
inline constexpr std::uint32_t PIPE_NOT_CONNECTED = 233;
inline constexpr std::uint32_t NO_MEDIA_IN_DRIVE = 1112;
inline constexpr std::uint32_t DEVICE_NOT_CONNECTED = 1167;
inline constexpr std::uint32_t NO_NET_OR_BAD_PATH = 1203;
inline constexpr std::uint32_t USER_MAPPED_FILE = 1224;
inline constexpr std::uint32_t NETWORK_UNREACHABLE = 1231;
inline constexpr std::uint32_t HOST_UNREACHABLE = 1232;
inline constexpr std::uint32_t DISK_QUOTA_EXCEEDED = 1295;
inline constexpr std::uint32_t NOT_ENOUGH_QUOTA = 1816;
inline constexpr std::uint32_t NOT_CONNECTED = 2250;
} // namespace win32_error

struct ErrorCause {
  std::uint32_t error;
  FailureCause cause;
};

// Every code with a cause of its own; any other is FailureCause::Other.
inline constexpr ErrorCause WINDOWS_ERROR_CAUSES[] = {
    {win32_error::FILE_NOT_FOUND, FailureCause::NotFound},
    {win32_error::PATH_NOT_FOUND, FailureCause::NotFound},
    // A drive letter that no drive has.
    {win32_error::INVALID_DRIVE, FailureCause::NotFound},
    {win32_error::ACCESS_DENIED, FailureCause::AccessDenied},
    {win32_error::WRITE_PROTECT, FailureCause::AccessDenied},
    {win32_error::NETWORK_ACCESS_DENIED, FailureCause::AccessDenied},
    // Another program holds the file: opened without sharing, a range
    // locked, mapped into its memory (which forbids cutting it), or the
    // whole drive locked for a check.
    {win32_error::SHARING_VIOLATION, FailureCause::InUse},
    {win32_error::LOCK_VIOLATION, FailureCause::InUse},
    {win32_error::USER_MAPPED_FILE, FailureCause::InUse},
    {win32_error::DRIVE_LOCKED, FailureCause::InUse},
    {win32_error::FILE_EXISTS, FailureCause::AlreadyExists},
    {win32_error::ALREADY_EXISTS, FailureCause::AlreadyExists},
    {win32_error::INVALID_NAME, FailureCause::InvalidName},
    {win32_error::BAD_PATHNAME, FailureCause::InvalidName},
    {win32_error::FILENAME_EXCED_RANGE, FailureCause::InvalidName},
    {win32_error::INVALID_PARAMETER, FailureCause::InvalidName},
    {win32_error::TOO_MANY_OPEN_FILES, FailureCause::TooManyOpenFiles},
    {win32_error::DISK_FULL, FailureCause::DiskFull},
    {win32_error::HANDLE_DISK_FULL, FailureCause::DiskFull},
    {win32_error::DISK_QUOTA_EXCEEDED, FailureCause::QuotaExceeded},
    {win32_error::NOT_ENOUGH_QUOTA, FailureCause::QuotaExceeded},
    // FAT32 holds at most 4 GiB less one byte in a file.
    {win32_error::FILE_TOO_LARGE, FailureCause::FileTooLarge},
    // A card reader or drive without its medium.
    {win32_error::NOT_READY, FailureCause::NotReady},
    {win32_error::NO_MEDIA_IN_DRIVE, FailureCause::NotReady},
    {win32_error::DEVICE_NOT_CONNECTED, FailureCause::NotReady},
    {win32_error::BAD_NETPATH, FailureCause::NetworkUnreachable},
    {win32_error::BAD_NET_NAME, FailureCause::NetworkUnreachable},
    {win32_error::REM_NOT_LIST, FailureCause::NetworkUnreachable},
    {win32_error::NETWORK_BUSY, FailureCause::NetworkUnreachable},
    {win32_error::DEV_NOT_EXIST, FailureCause::NetworkUnreachable},
    {win32_error::BAD_NET_RESP, FailureCause::NetworkUnreachable},
    {win32_error::UNEXP_NET_ERR, FailureCause::NetworkUnreachable},
    {win32_error::NETNAME_DELETED, FailureCause::NetworkUnreachable},
    {win32_error::NO_NET_OR_BAD_PATH, FailureCause::NetworkUnreachable},
    {win32_error::NETWORK_UNREACHABLE, FailureCause::NetworkUnreachable},
    {win32_error::HOST_UNREACHABLE, FailureCause::NetworkUnreachable},
    {win32_error::NOT_CONNECTED, FailureCause::NetworkUnreachable},
    {win32_error::BROKEN_PIPE, FailureCause::BrokenPipe},
    {win32_error::NO_DATA, FailureCause::BrokenPipe},
    {win32_error::PIPE_NOT_CONNECTED, FailureCause::BrokenPipe},
};

FailureCause causeOfWindowsError(std::uint32_t error);

// Whether a failed name query means that the name does not exist, rather
// than that it could not be asked about.
bool meansMissing(FailureCause cause);

} // namespace textio::windows_rules
