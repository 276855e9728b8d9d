/*
 * Decides whether a name such as "flags/FR" stands for a picture that can be shown. Load strips
 * the prefix, accepts the globe's code or one that HasFlag finds in the sorted table, then asks
 * the picture catalog whether the picture exists. A failure at any of these steps gives an empty
 * optional. The table is constant, so the calls need no set-up or order.
 */
#include "online/FlagImages.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/PictureCatalog.h"

namespace marbleth {

namespace {

// Every two-letter code with an emoji flag picture, sorted.
constexpr std::array<std::string_view, 258> kFlagCodes = {
    "AC", "AD", "AE", "AF", "AG", "AI", "AL", "AM", "AO", "AQ", "AR", "AS", "AT", "AU", "AW", "AX",
    "AZ", "BA", "BB", "BD", "BE", "BF", "BG", "BH", "BI", "BJ", "BL", "BM", "BN", "BO", "BQ", "BR",
    "BS", "BT", "BV", "BW", "BY", "BZ", "CA", "CC", "CD", "CF", "CG", "CH", "CI", "CK", "CL", "CM",
    "CN", "CO", "CP", "CR", "CU", "CV", "CW", "CX", "CY", "CZ", "DE", "DG", "DJ", "DK", "DM", "DO",
    "DZ", "EA", "EC", "EE", "EG", "EH", "ER", "ES", "ET", "EU", "FI", "FJ", "FK", "FM", "FO", "FR",
    "GA", "GB", "GD", "GE", "GF", "GG", "GH", "GI", "GL", "GM", "GN", "GP", "GQ", "GR", "GS", "GT",
    "GU", "GW", "GY", "HK", "HM", "HN", "HR", "HT", "HU", "IC", "ID", "IE", "IL", "IM", "IN", "IO",
    "IQ", "IR", "IS", "IT", "JE", "JM", "JO", "JP", "KE", "KG", "KH", "KI", "KM", "KN", "KP", "KR",
    "KW", "KY", "KZ", "LA", "LB", "LC", "LI", "LK", "LR", "LS", "LT", "LU", "LV", "LY", "MA", "MC",
    "MD", "ME", "MF", "MG", "MH", "MK", "ML", "MM", "MN", "MO", "MP", "MQ", "MR", "MS", "MT", "MU",
    "MV", "MW", "MX", "MY", "MZ", "NA", "NC", "NE", "NF", "NG", "NI", "NL", "NO", "NP", "NR", "NU",
    "NZ", "OM", "PA", "PE", "PF", "PG", "PH", "PK", "PL", "PM", "PN", "PR", "PS", "PT", "PW", "PY",
    "QA", "RE", "RO", "RS", "RU", "RW", "SA", "SB", "SC", "SD", "SE", "SG", "SH", "SI", "SJ", "SK",
    "SL", "SM", "SN", "SO", "SR", "SS", "ST", "SV", "SX", "SY", "SZ", "TA", "TC", "TD", "TF", "TG",
    "TH", "TJ", "TK", "TL", "TM", "TN", "TO", "TR", "TT", "TV", "TW", "TZ", "UA", "UG", "UM", "UN",
    "US", "UY", "UZ", "VA", "VC", "VE", "VG", "VI", "VN", "VU", "WF", "WS", "XK", "YE", "YT", "ZA",
    "ZM", "ZW"};

}  // namespace

bool FlagImages::HasFlag(const std::string& code) {
  // Binary search relies on the table's ascending order; a code inserted out of place could go
  // unfound. The match is exact, so "fr" fails.
  return std::binary_search(kFlagCodes.begin(), kFlagCodes.end(), std::string_view(code));
}

std::optional<std::string> FlagImages::Load(const std::string& resourceName) {
  const std::string_view prefix(kPrefix);
  // A name shorter than the prefix compares unequal too, so substr below never starts past the
  // end.
  if (resourceName.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const std::string code = resourceName.substr(prefix.size());
  // The globe's code is not in the table and needs its own test.
  if (code != kWorldCode && !HasFlag(code)) return std::nullopt;
  const std::string name = PictureCatalog::FlagName(code);
  if (!PictureCatalog::Exists(name)) return std::nullopt;
  return name;
}

}  // namespace marbleth
