#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "game/level/ClientConfig.h"
#include "game/level/ClientWishList.h"
#include "game/level/LocationConfig.h"
#include "game/level/ResourceConfig.h"
#include "game/level/StaffConfig.h"

namespace yvo {
class IXmlStreamReader;
}

namespace plimova {

// Every kind of thing of a level by name: locations, resources, clients, wish lists and workers.
// Filled from the five object files, each read by load; a table keeps the first record read
// for a name.
class ObjectConfigurations : public yvo::RefCounted {
 public:
  template <typename Record>
  using Table = yvo::Map<int32_t, yvo::RefPointer<Record>>;

  // A list of variant counts that would make more variants than this is refused.
  static constexpr int32_t kMaxVariants = 1000;

  ObjectConfigurations() = default;
  ObjectConfigurations(const ObjectConfigurations&) = delete;
  ObjectConfigurations& operator=(const ObjectConfigurations&) = delete;

  // Reads "Location", "Resource", "Client", "ClientWishList" and "Staff" records until the
  // closing "ObjectConfigurations"; false when the document ended first. Other elements are
  // passed over, their children still examined.
  bool load(yvo::IXmlStreamReader& reader);
  void clear();

  LocationConfig* findLocation(int32_t name) const;
  ResourceConfig* findResource(int32_t name) const;
  ClientConfig* findClient(int32_t name) const;
  ClientWishList* findWishList(int32_t name) const;
  StaffConfig* findStaff(int32_t name) const;

  // Run after the resource file: every resource with variant counts gets its variants, named by
  // its name followed by the variant's numbers.
  void createResourceVariants();
  // Run after the location file: drops provided resources that name no resource and lists the
  // variants of every provided resource that has some after it.
  void expandLocationResources();

  const Table<LocationConfig>& getLocations() const { return locations_; }
  const Table<ResourceConfig>& getResources() const { return resources_; }
  const Table<ClientConfig>& getClients() const { return clients_; }
  const Table<ClientWishList>& getWishLists() const { return wishLists_; }
  const Table<StaffConfig>& getStaff() const { return staff_; }

 private:
  // The suffixes of the variants of a resource with its list of counts: "i" then "j" for a
  // grid, "j" alone otherwise. False, with nothing added and one log line, when the list would
  // make more than kMaxVariants variants.
  static bool variantSuffixes(const ResourceConfig& resource, yvo::Array<yvo::String>& suffixes);

  Table<LocationConfig> locations_;
  Table<ResourceConfig> resources_;
  Table<ClientConfig> clients_;
  Table<ClientWishList> wishLists_;
  Table<StaffConfig> staff_;
};

}  // namespace plimova
