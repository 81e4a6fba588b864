// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/transaction_fields.h"

#include "app/transaction_columns.h"
#include "protocols/hex_text.h"
#include "protocols/j1939_dm1.h"
#include "protocols/uds_names.h"

namespace tovrin {
namespace {

using Fields = std::vector<TransactionField>;
using T = TransactionText;

// Two hex digits, a space and the name, e.g. code 0x10 with name N gives "10 N". An unknown name,
// passed as "", leaves the code and a trailing space.
std::string Coded(uint32_t code, std::string_view name) { return HexText(code, 2) + " " + std::string(name); }

// Fields come in a fixed order: service, sub-function, suppress flag, negative code, requested
// identifiers, records read, DTC count, DTCs. Each requested identifier goes into the name's %1 as
// four hex digits, with its name or nothing as the value.
void AddUds(Fields& fields, const UdsMessage& uds) {
    fields.push_back({T::Service, {}, Coded(uds.sid, UdsServiceName(uds.sid).value_or(""))});
    if (uds.subFunction)
        fields.push_back(
            {T::SubFunction, {}, Coded(*uds.subFunction, UdsSubFunctionName(uds.sid, *uds.subFunction).value_or(""))});
    if (uds.suppressPositive) fields.push_back({T::SuppressPositive, {}, "✓"});
    if (uds.kind == UdsKind::Negative)
        fields.push_back({T::NegativeResponse, {}, Coded(uds.nrc, NegativeResponseName(uds.nrc))});
    for (const uint16_t did : uds.dids)
        fields.push_back({T::DataIdentifier, HexText(did, 4), std::string(DataIdentifierName(did).value_or(""))});
    // A record's value is prefixed with "name = " only when its identifier has a name. Otherwise
    // the value stands alone.
    for (const UdsRecord& record : uds.records) {
        std::string value = ValueText(record.value);
        if (const std::optional<std::string_view> name = DataIdentifierName(record.did))
            value = std::string(*name) + " = " + value;
        fields.push_back({T::DataIdentifier, HexText(record.did, 4), value});
    }
    if (uds.dtcCount) fields.push_back({T::DtcCount, {}, std::to_string(*uds.dtcCount)});
    // Numbered from 1 for the name's %1; each value is the code's text followed by its status byte
    // in hex.
    for (size_t i = 0; i < uds.dtcs.size(); ++i)
        fields.push_back({T::Dtc, std::to_string(i + 1),
                          UdsDtcText(uds.dtcs[i].code) + " status " + HexText(uds.dtcs[i].status, 2)});
}

// A request's PIDs are listed with empty values. For an answer they are skipped, because its PIDs
// come with values in obd.values.
void AddObd(Fields& fields, const ObdMessage& obd) {
    fields.push_back({T::ObdMode, {}, HexText(obd.mode, 2)});
    if (obd.nrc) fields.push_back({T::NegativeResponse, {}, Coded(*obd.nrc, NegativeResponseName(*obd.nrc))});
    if (!obd.answer)
        for (const uint8_t pid : obd.pids) fields.push_back({T::ObdValue, HexText(pid, 2), {}});
    for (const ObdValue& value : obd.values) fields.push_back({T::ObdValue, HexText(value.pid, 2), value.text});
    for (size_t i = 0; i < obd.dtcs.size(); ++i) fields.push_back({T::Dtc, std::to_string(i + 1), obd.dtcs[i]});
    if (obd.vin) fields.push_back({T::Vin, {}, *obd.vin});
    for (const std::string& id : obd.calibrationIds) fields.push_back({T::CalibrationId, {}, id});
}

// Each code is wrapped in a diagnosis of its own, so that J1939DiagnosisText renders just that
// code. The numbering starts from 1.
void AddDiagnosis(Fields& fields, const J1939Diagnosis& diagnosis) {
    for (size_t i = 0; i < diagnosis.dtcs.size(); ++i) {
        // A diagnosis of this code alone, its lamps left out, reads as the code.
        J1939Diagnosis one;
        one.dtcs.push_back(diagnosis.dtcs[i]);
        fields.push_back({T::Dtc, std::to_string(i + 1), J1939DiagnosisText(one)});
    }
}

// `line` is passed only so that TransactionProtocol can be called. The delay since the request is
// in whole milliseconds, cut by integer division: 12,345 µs gives " (+12 ms)".
void AddMessage(Fields& fields, const DecodedMessage& message, const Transaction& line) {
    std::string time = TimeOfDay(message.micros);
    if (message.requestMicros)
        time += " (+" + std::to_string((message.micros - *message.requestMicros) / 1000) + " ms)";
    fields.push_back({T::Time, {}, time});
    fields.push_back({T::Protocol, {}, TransactionProtocol(line)});
    fields.push_back({T::Source, {}, AddressText(message, message.source)});
    if (message.destination) fields.push_back({T::Target, {}, AddressText(message, *message.destination)});
    if (message.priority) fields.push_back({T::Priority, {}, std::to_string(*message.priority)});
    if (message.pgn)
        fields.push_back({T::Pgn, {}, std::to_string(*message.pgn) + " (" + HexText(*message.pgn, 5) + ")"});
    fields.push_back({T::Length, {}, std::to_string(message.data.size())});
    // `most` equals the size, so every byte is shown and no "…" is appended, unlike the table's
    // column.
    fields.push_back({T::Bytes, {}, SpacedHex(message.data, message.data.size())});
    // A message gets exactly one of Summary or Broken, depending on Whole().
    if (message.Whole())
        fields.push_back({T::Summary, {}, message.text});
    else
        fields.push_back({T::Broken, {}, message.error});
    // The count of pending answers appears only when it is nonzero.
    if (message.pendings) fields.push_back({T::PendingAnswers, {}, std::to_string(message.pendings)});
    if (message.uds) AddUds(fields, *message.uds);
    if (message.obd) AddObd(fields, *message.obd);
    if (message.diagnosis) AddDiagnosis(fields, *message.diagnosis);
}

}  // namespace

// Without an answer there are no headings, only the message's fields. With one, the result is the
// Request heading, the message's fields, the Answer heading, then the answer's fields. Both halves
// take their protocol text from line.message.
std::vector<TransactionField> TransactionFields(const Transaction& line) {
    Fields fields;
    if (!line.answer) {
        AddMessage(fields, line.message, line);
        return fields;
    }
    fields.push_back({T::Request, {}, {}});
    AddMessage(fields, line.message, line);
    fields.push_back({T::Answer, {}, {}});
    AddMessage(fields, *line.answer, line);
    return fields;
}

}  // namespace tovrin
