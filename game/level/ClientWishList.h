#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "game/level/AdditionalItem.h"

namespace yvo {
class IXmlStreamReader;
class IXmlStreamWriter;
}  // namespace yvo

namespace plimova {

// A node of a wish tree: the root is a named wish list of the object configurations, every
// nested node a resource with the filter that chooses among its children.
class ClientWishList : public yvo::RefCounted {
 public:
  ClientWishList() = default;
  // Children that outlive their parent are told it is gone.
  ~ClientWishList() override;
  ClientWishList(const ClientWishList&) = delete;
  ClientWishList& operator=(const ClientWishList&) = delete;

  // Reads the node (the reader on its "ClientWishList" or nested "Resource" start tag): its
  // name and filter, then, unless it is self-closing, its children and additional items up to
  // its end tag.
  void read(yvo::IXmlStreamReader& reader);
  // Writes the node as "ClientWishList" (root) or "Resource" (nested) with its children and
  // additional items; a node without either is written self-closing.
  void write(yvo::IXmlStreamWriter& writer) const;

  // Appends a nested node and makes this node its parent.
  void addChild(const yvo::RefPointer<ClientWishList>& child);

  ClientWishList* parent = nullptr;  // none at the root; not a reference
  yvo::Array<yvo::RefPointer<ClientWishList>> children;
  int32_t name = -1;
  int32_t filter = 0;  // WishListFilter
  yvo::Array<AdditionalItem> additionalItems;
  float serviceProgress = 0.0f;  // ms
};

}  // namespace plimova
