// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/uds_names.h"

#include <array>
#include <utility>

namespace tovrin {
namespace {

// Scans the table in order and returns the name of the first entry whose key equals `key`, so a
// duplicate key would always give its first name; nothing when no entry matches. `N` is deduced
// from the array, so each table is used at its full length.
template <class Key, size_t N>
std::optional<std::string_view> Lookup(const std::pair<Key, std::string_view> (&table)[N], Key key) {
    for (const auto& [k, name] : table)
        if (k == key) return name;
    return std::nullopt;
}

// Only request identifiers are keys, so an answer's identifier (request + 0x40, e.g. 0x62) or 0x7F
// finds no name here.
constexpr std::pair<uint8_t, std::string_view> SERVICES[] = {
    {0x10, "DiagnosticSessionControl"},
    {0x11, "ECUReset"},
    {0x14, "ClearDiagnosticInformation"},
    {0x19, "ReadDTCInformation"},
    {0x22, "ReadDataByIdentifier"},
    {0x23, "ReadMemoryByAddress"},
    {0x24, "ReadScalingDataByIdentifier"},
    {0x27, "SecurityAccess"},
    {0x28, "CommunicationControl"},
    {0x29, "Authentication"},
    {0x2A, "ReadDataByPeriodicIdentifier"},
    {0x2C, "DynamicallyDefineDataIdentifier"},
    {0x2E, "WriteDataByIdentifier"},
    {0x2F, "InputOutputControlByIdentifier"},
    {0x31, "RoutineControl"},
    {0x34, "RequestDownload"},
    {0x35, "RequestUpload"},
    {0x36, "TransferData"},
    {0x37, "RequestTransferExit"},
    {0x38, "RequestFileTransfer"},
    {0x3D, "WriteMemoryByAddress"},
    {0x3E, "TesterPresent"},
    {0x83, "AccessTimingParameter"},
    {0x84, "SecuredDataTransmission"},
    {0x85, "ControlDTCSetting"},
    {0x86, "ResponseOnEvent"},
    {0x87, "LinkControl"},
};

// ReadDTCInformation answers with the sub-function it was asked, so bit 7 is no
// suppress bit there.
constexpr uint8_t SUPPRESSIBLE[] = {0x10, 0x11, 0x27, 0x28, 0x29, 0x2C, 0x31, 0x3E, 0x83, 0x85, 0x86, 0x87};

// Keys hold the service in the high byte and the sub-function, bit 7 cleared, in the low byte:
// 0x1003 is service 0x10, sub-function 0x03. Service 0x27 has no entries because
// UdsSubFunctionName names its levels by parity.
constexpr std::pair<uint16_t, std::string_view> SUB_FUNCTIONS[] = {
    {0x1001, "defaultSession"},
    {0x1002, "programmingSession"},
    {0x1003, "extendedDiagnosticSession"},
    {0x1004, "safetySystemDiagnosticSession"},
    {0x1101, "hardReset"},
    {0x1102, "keyOffOnReset"},
    {0x1103, "softReset"},
    {0x1104, "enableRapidPowerShutDown"},
    {0x1105, "disableRapidPowerShutDown"},
    {0x1901, "reportNumberOfDTCByStatusMask"},
    {0x1902, "reportDTCByStatusMask"},
    {0x1903, "reportDTCSnapshotIdentification"},
    {0x1904, "reportDTCSnapshotRecordByDTCNumber"},
    {0x1905, "reportDTCStoredDataByRecordNumber"},
    {0x1906, "reportDTCExtDataRecordByDTCNumber"},
    {0x1907, "reportNumberOfDTCBySeverityMaskRecord"},
    {0x1908, "reportDTCBySeverityMaskRecord"},
    {0x1909, "reportSeverityInformationOfDTC"},
    {0x190A, "reportSupportedDTC"},
    {0x190B, "reportFirstTestFailedDTC"},
    {0x190C, "reportFirstConfirmedDTC"},
    {0x190D, "reportMostRecentTestFailedDTC"},
    {0x190E, "reportMostRecentConfirmedDTC"},
    {0x190F, "reportMirrorMemoryDTCByStatusMask"},
    {0x1910, "reportMirrorMemoryDTCExtDataRecordByDTCNumber"},
    {0x1911, "reportNumberOfMirrorMemoryDTCByStatusMask"},
    {0x1912, "reportNumberOfEmissionsOBDDTCByStatusMask"},
    {0x1913, "reportEmissionsOBDDTCByStatusMask"},
    {0x1914, "reportDTCFaultDetectionCounter"},
    {0x1915, "reportDTCWithPermanentStatus"},
    {0x1916, "reportDTCExtDataRecordByRecordNumber"},
    {0x1917, "reportUserDefMemoryDTCByStatusMask"},
    {0x1918, "reportUserDefMemoryDTCSnapshotRecordByDTCNumber"},
    {0x1919, "reportUserDefMemoryDTCExtDataRecordByDTCNumber"},
    {0x191A, "reportSupportedDTCExtDataRecord"},
    {0x1942, "reportWWHOBDDTCByMaskRecord"},
    {0x1955, "reportWWHOBDDTCWithPermanentStatus"},
    {0x1956, "reportDTCInformationByDTCReadinessGroupIdentifier"},
    {0x2800, "enableRxAndTx"},
    {0x2801, "enableRxAndDisableTx"},
    {0x2802, "disableRxAndEnableTx"},
    {0x2803, "disableRxAndTx"},
    {0x2C01, "defineByIdentifier"},
    {0x2C02, "defineByMemoryAddress"},
    {0x2C03, "clearDynamicallyDefinedDataIdentifier"},
    {0x3101, "startRoutine"},
    {0x3102, "stopRoutine"},
    {0x3103, "requestRoutineResults"},
    {0x3E00, "zeroSubFunction"},
    {0x8301, "readExtendedTimingParameterSet"},
    {0x8302, "setTimingParametersToDefaultValues"},
    {0x8303, "readCurrentlyActiveTimingParameters"},
    {0x8304, "setTimingParametersToGivenValues"},
    {0x8501, "on"},
    {0x8502, "off"},
    {0x8601, "onDTCStatusChange"},
    {0x8603, "onChangeOfDataIdentifier"},
    {0x8604, "reportActivatedEvents"},
    {0x8701, "verifyModeTransitionWithFixedParameter"},
    {0x8702, "verifyModeTransitionWithSpecificParameter"},
    {0x8703, "transitionMode"},
};

// Codes not listed here fall through to the range checks in NegativeResponseName.
constexpr std::pair<uint8_t, std::string_view> NEGATIVE_RESPONSES[] = {
    {0x10, "generalReject"},
    {0x11, "serviceNotSupported"},
    {0x12, "subFunctionNotSupported"},
    {0x13, "incorrectMessageLengthOrInvalidFormat"},
    {0x14, "responseTooLong"},
    {0x21, "busyRepeatRequest"},
    {0x22, "conditionsNotCorrect"},
    {0x24, "requestSequenceError"},
    {0x25, "noResponseFromSubnetComponent"},
    {0x26, "failurePreventsExecutionOfRequestedAction"},
    {0x31, "requestOutOfRange"},
    {0x33, "securityAccessDenied"},
    {0x34, "authenticationRequired"},
    {0x35, "invalidKey"},
    {0x36, "exceededNumberOfAttempts"},
    {0x37, "requiredTimeDelayNotExpired"},
    {0x38, "secureDataTransmissionRequired"},
    {0x39, "secureDataTransmissionNotAllowed"},
    {0x3A, "secureDataVerificationFailed"},
    {0x50, "certificateVerificationFailed-InvalidTimePeriod"},
    {0x51, "certificateVerificationFailed-InvalidSignature"},
    {0x52, "certificateVerificationFailed-InvalidChainOfTrust"},
    {0x53, "certificateVerificationFailed-InvalidType"},
    {0x54, "certificateVerificationFailed-InvalidFormat"},
    {0x55, "certificateVerificationFailed-InvalidContent"},
    {0x56, "certificateVerificationFailed-InvalidScope"},
    {0x57, "certificateVerificationFailed-InvalidCertificate"},
    {0x58, "ownershipVerificationFailed"},
    {0x59, "challengeCalculationFailed"},
    {0x5A, "settingAccessRightsFailed"},
    {0x5B, "sessionKeyCreationOrDerivationFailed"},
    {0x5C, "configurationDataUsageFailed"},
    {0x5D, "deAuthenticationFailed"},
    {0x70, "uploadDownloadNotAccepted"},
    {0x71, "transferDataSuspended"},
    {0x72, "generalProgrammingFailure"},
    {0x73, "wrongBlockSequenceCounter"},
    {0x78, "requestCorrectlyReceived-ResponsePending"},
    {0x7E, "subFunctionNotSupportedInActiveSession"},
    {0x7F, "serviceNotSupportedInActiveSession"},
    {0x81, "rpmTooHigh"},
    {0x82, "rpmTooLow"},
    {0x83, "engineIsRunning"},
    {0x84, "engineIsNotRunning"},
    {0x85, "engineRunTimeTooLow"},
    {0x86, "temperatureTooHigh"},
    {0x87, "temperatureTooLow"},
    {0x88, "vehicleSpeedTooHigh"},
    {0x89, "vehicleSpeedTooLow"},
    {0x8A, "throttleOrPedalTooHigh"},
    {0x8B, "throttleOrPedalTooLow"},
    {0x8C, "transmissionRangeNotInNeutral"},
    {0x8D, "transmissionRangeNotInGear"},
    {0x8F, "brakeSwitchesNotClosed"},
    {0x90, "shifterLeverNotInPark"},
    {0x91, "torqueConverterClutchLocked"},
    {0x92, "voltageTooHigh"},
    {0x93, "voltageTooLow"},
    {0x94, "resourceTemporarilyNotAvailable"},
};

// Entry k names identifier 0xF180 + k. The 32 entries cover F180..F19F exactly, which
// DataIdentifierName's range check relies on. For example, F190 is index 16, "VIN".
constexpr std::array<std::string_view, 32> STANDARD_IDENTIFIERS{
    "boot software id",
    "application software id",
    "application data id",
    "boot software fingerprint",
    "application software fingerprint",
    "application data fingerprint",
    "active diagnostic session",
    "spare part number",
    "ECU software number",
    "ECU software version",
    "system supplier id",
    "ECU manufacturing date",
    "ECU serial number",
    "supported functional units",
    "kit assembly part number",
    "RxSWIN",
    "VIN",
    "ECU hardware number",
    "supplier hardware number",
    "supplier hardware version",
    "supplier software number",
    "supplier software version",
    "type approval number",
    "system name",
    "repair shop code",
    "programming date",
    "calibration shop code",
    "calibration date",
    "calibration equipment software number",
    "installation date",
    "ODX file",
    "entity",
};

}  // namespace

// Nothing for any identifier not in SERVICES.
std::optional<std::string_view> UdsServiceName(uint8_t sid) { return Lookup(SERVICES, sid); }

// True only for the identifiers listed in SUPPRESSIBLE; 0x19 and 0x22, for instance, give false.
bool HasSuppressibleSubFunction(uint8_t sid) {
    for (const uint8_t s : SUPPRESSIBLE)
        if (s == sid) return true;
    return false;
}

std::optional<std::string> UdsSubFunctionName(uint8_t sid, uint8_t subFunction) {
    // SecurityAccess levels are derived from the value instead of looked up.
    if (sid == 0x27) {
        // Odd levels ask for a seed, the even one after each sends its key.
        if (subFunction == 0 || subFunction == 0x7F) return std::nullopt;
        // Odd values give requestSeed and even ones give sendKey: 0x01 gives requestSeed, 0x02
        // gives sendKey, and 0x41 gives requestSeed.
        return std::string(subFunction % 2 ? "requestSeed" : "sendKey");
    }
    // `sid` is promoted to int before the shift, so no bits are lost before the cast. Service 0x31
    // with 0x01 builds 0x3101, "startRoutine". A value passed with bit 7 still set, such as 0x3E
    // with 0x80, builds 0x3E80, which is not listed, so the result is nothing.
    if (const auto name = Lookup(SUB_FUNCTIONS, static_cast<uint16_t>(sid << 8 | subFunction)))
        return std::string(*name);
    return std::nullopt;
}

// The table is checked first, then two ranges, then the fallback, so every code gets a text.
std::string_view NegativeResponseName(uint8_t nrc) {
    if (const auto name = Lookup(NEGATIVE_RESPONSES, nrc)) return *name;
    // The table ends at 0x94, so codes from 0x95 through 0xEF, e.g. 0xA0, are only ever named by
    // this range.
    if (nrc >= 0x95 && nrc <= 0xEF) return "reservedForSpecificConditionsNotCorrect";
    if (nrc >= 0xF0 && nrc <= 0xFD) return "vehicleManufacturerSpecificConditionsNotCorrect";
    // Reached by 0x00, by gaps between listed codes such as 0x15 or 0x8E, and by 0xFE and 0xFF.
    return "ISOSAEReserved";
}

std::optional<std::string_view> DataIdentifierName(uint16_t did) {
    // This guard keeps `did - 0xF180` within 0..31, the array's bounds; F19F gives index 31,
    // "entity".
    if (did < 0xF180 || did > 0xF19F) return std::nullopt;
    return STANDARD_IDENTIFIERS[did - 0xF180];
}

}  // namespace tovrin
