// A set of the values of a small enumeration, one bit per value: the cell sides of the grid and
// of the workbook, and the workbook's change and option sets.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace halvenk {

template <class TEnum, class TBits = uint32_t>
class TdxSet {
 public:
  constexpr TdxSet() = default;
  constexpr TdxSet(std::initializer_list<TEnum> AValues) {
    for (TEnum v : AValues) Include(v);
  }
  static constexpr TdxSet FromBits(TBits ABits) {
    TdxSet s;
    s.FBits = ABits;
    return s;
  }
  constexpr bool Contains(TEnum AValue) const { return (FBits & Bit(AValue)) != 0; }
  constexpr void Include(TEnum AValue) { FBits = TBits(FBits | Bit(AValue)); }
  constexpr void Exclude(TEnum AValue) { FBits = TBits(FBits & ~Bit(AValue)); }
  constexpr void Set(TEnum AValue, bool AOn) { AOn ? Include(AValue) : Exclude(AValue); }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TBits Bits() const { return FBits; }
  constexpr TdxSet operator|(TdxSet AOther) const { return FromBits(TBits(FBits | AOther.FBits)); }
  constexpr TdxSet operator&(TdxSet AOther) const { return FromBits(TBits(FBits & AOther.FBits)); }
  constexpr TdxSet operator-(TdxSet AOther) const { return FromBits(TBits(FBits & ~AOther.FBits)); }
  constexpr TdxSet& operator|=(TdxSet AOther) {
    FBits = TBits(FBits | AOther.FBits);
    return *this;
  }
  constexpr bool operator==(const TdxSet&) const = default;

 private:
  static constexpr TBits Bit(TEnum AValue) {
    return TBits(TBits(1) << static_cast<std::underlying_type_t<TEnum>>(AValue));
  }
  TBits FBits = 0;
};

}  // namespace halvenk
