// The publisher's addresses, in one place: the web address shown in the bottom strip and on the
// list pages and loaded as the announcements page (without a scheme, as shown), the
// social-media handle shown beside it, and the profile page the handle opens.
#pragma once

namespace halvenk {

inline constexpr char16_t kPublisherWebAddress[] = u"brintel.test";
inline constexpr char16_t kPublisherSocialHandle[] = u"@brintel";
inline constexpr char16_t kPublisherSocialProfile[] = u"https://social.brintel.test/brintel";

}  // namespace halvenk
