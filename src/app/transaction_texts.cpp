// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/transaction_texts.h"

#include <cstddef>
#include <iterator>

namespace tovrin {
namespace {

// One row: its enumerator and two language texts. For DataIdentifier, Dtc and ObdValue, %1
// receives the field's argument: the identifier in four hex digits, the 1-based index, or the PID
// in two hex digits.
struct Texts {
    TransactionText text;
    const char* chinese;
    const char* english;
};

// In the order of TransactionText, which the lookup relies on and a check below holds.
constexpr Texts kTexts[] = {
    {TransactionText::FilterPlaceholder, "按协议、ID、服务或内容过滤",
     "Filter by protocol, identifier, service or text"},
    {TransactionText::FilterName, "事务过滤", "Transaction filter"},
    {TransactionText::ShownCount, "显示 %1 / %2 条", "%1 of %2 shown"},
    {TransactionText::Clear, "清除(&C)", "&Clear"},
    {TransactionText::PairsLabel, "ISO-TP ID 对(&I)", "ISO-TP &pairs"},
    {TransactionText::PairsPlaceholder, "7E0:7E8,18DA10F1:18DAF110", "7E0:7E8,18DA10F1:18DAF110"},
    {TransactionText::PairsName, "ISO-TP ID 对", "ISO-TP identifier pairs"},
    {TransactionText::PairsRefused, "ID 对无法读取：%1", "Pairs not read: %1"},
    {TransactionText::TableName, "诊断事务列表", "Transaction list"},
    {TransactionText::DetailName, "事务详情", "Transaction details"},
    {TransactionText::Discovered, "其余 ID 对自动发现", "Other pairs are found by themselves"},
    {TransactionText::FieldHeading, "字段", "Field"},
    {TransactionText::ValueHeading, "值", "Value"},
    {TransactionText::Request, "请求", "Request"},
    {TransactionText::Answer, "响应", "Response"},
    {TransactionText::Time, "时间", "Time"},
    {TransactionText::Protocol, "协议", "Protocol"},
    {TransactionText::Source, "源", "Source"},
    {TransactionText::Target, "目标", "Target"},
    {TransactionText::Length, "长度", "Length"},
    {TransactionText::Bytes, "数据", "Bytes"},
    {TransactionText::Summary, "摘要", "Summary"},
    {TransactionText::Broken, "传输中断", "Broken"},
    {TransactionText::PendingAnswers, "等待响应(0x78)次数", "Response pending (0x78)"},
    {TransactionText::Service, "服务", "Service"},
    {TransactionText::SubFunction, "子功能", "Sub-function"},
    {TransactionText::NegativeResponse, "否定响应", "Negative response"},
    {TransactionText::SuppressPositive, "抑制肯定响应", "Suppress positive response"},
    {TransactionText::DataIdentifier, "数据标识符 %1", "Data identifier %1"},
    {TransactionText::DtcCount, "故障码数量", "DTC count"},
    {TransactionText::Dtc, "故障码 %1", "DTC %1"},
    {TransactionText::ObdMode, "OBD 模式", "OBD mode"},
    {TransactionText::ObdValue, "PID %1", "PID %1"},
    {TransactionText::Vin, "车辆识别号(VIN)", "VIN"},
    {TransactionText::CalibrationId, "标定 ID", "Calibration ID"},
    {TransactionText::Pgn, "PGN", "PGN"},
    {TransactionText::Priority, "优先级", "Priority"},
};

// Each row's enumerator must equal its index, and the table must end at Priority. A row that is
// missing, doubled or misplaced fails the static_assert at compile time.
constexpr bool InEnumOrder() {
    for (size_t i = 0; i < std::size(kTexts); ++i)
        if (static_cast<size_t>(kTexts[i].text) != i) return false;
    return std::size(kTexts) == static_cast<size_t>(TransactionText::Priority) + 1;
}
static_assert(InEnumOrder(), "kTexts follows TransactionText one by one");

// Six column headings, each a pair of two language texts: Time, Protocol, Source → target, Service
// or PGN, Summary, Bytes. Unlike kTexts, no check ties their count or order to anything.
constexpr TransactionHeading kHeadings[] = {
    {"时间", "Time"},    {"协议", "Protocol"}, {"源 → 目标", "Source → target"}, {"服务/PGN", "Service or PGN"},
    {"摘要", "Summary"}, {"数据", "Bytes"},
};

}  // namespace

// Indexes by the enumerator's value, which InEnumOrder makes the matching row. `text` must be one
// of TransactionText's enumerators.
const char* TransactionTextFor(TransactionText text, bool english) {
    const Texts& texts = kTexts[static_cast<size_t>(text)];
    return english ? texts.english : texts.chinese;
}

// The span views the static table, so it stays valid for the life of the program.
std::span<const TransactionHeading> TransactionHeadings() { return kHeadings; }

}  // namespace tovrin
