/*
 * Ordered map on a red-black tree with parent links, ordered through a policy that supplies equal
 * and less. findOrInsert walks down from root_ like a binary search, hangs a new red node at the
 * empty child it reaches, and rebalance then restores the colour rules with rotations. Iteration
 * climbs the parent links through successor, so iterators are plain node pointers that reach the
 * end at null and no stack is kept. clear and the destructor free the nodes in post-order through
 * the same links. Nothing removes a single entry, and rotations relink nodes without moving them,
 * so node pointers stay valid until clear.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace yvo {

// Key order of Map. Integers compare as unsigned values of their width, so the id -1
// sorts after every other id; pointers compare as addresses; other keys use their
// own == and then lessThan() when they have one (wide text), else operator<.
template <typename K, typename = void>
struct MapKeyOrder {
  static bool equal(const K& a, const K& b) { return a == b; }
  static bool less(const K& a, const K& b) { return lessOf(a, b, 0); }

 private:
  // The argument 0 is an int, so this overload is the better match whenever a.lessThan(b)
  // compiles; otherwise substitution fails and the long overload with operator< is chosen.
  template <typename U>
  static auto lessOf(const U& a, const U& b, int) -> decltype(a.lessThan(b)) {
    return a.lessThan(b);
  }
  template <typename U>
  static bool lessOf(const U& a, const U& b, long) {
    return a < b;
  }
};

// std::enable_if<true, K> only wraps K so that ::type can be taken from either branch; an enum
// goes through its underlying type before make_unsigned.
template <typename K>
struct MapKeyOrder<K, std::enable_if_t<std::is_integral_v<K> || std::is_enum_v<K>>> {
  using Unsigned =
      std::make_unsigned_t<typename std::conditional_t<std::is_enum_v<K>, std::underlying_type<K>,
                                                       std::enable_if<true, K>>::type>;
  static bool equal(K a, K b) { return a == b; }
  // For int32_t the id -1 becomes 4294967295 here, the largest unsigned value.
  static bool less(K a, K b) { return static_cast<Unsigned>(a) < static_cast<Unsigned>(b); }
};

template <typename K>
struct MapKeyOrder<K*> {
  static bool equal(const K* a, const K* b) { return a == b; }
  // std::less gives a total order on any pointers, where the built-in < leaves unrelated pointers
  // unspecified.
  static bool less(const K* a, const K* b) { return std::less<const K*>()(a, b); }
};

// Ordered map on a red-black tree. Entries are only ever added: find, findOrInsert
// (an existing key keeps its value), in-order iteration and clearing. Not copyable;
// a map that needs another's entries walks it and calls findOrInsert.
template <typename K, typename V, typename Order = MapKeyOrder<K>>
class Map {
 public:
  // A node starts red; findOrInsert makes it black only when it becomes the root.
  struct Node {
    Node(const K& k, const V& v) : key(k), value(v) {}
    Node* parent = nullptr;
    Node* left = nullptr;
    Node* right = nullptr;
    uint8_t red = 1;
    K key;
    V value;
  };

  // One template serves both Iterator and ConstIterator; it holds just a node pointer and moves to
  // the next key in order through successor.
  template <typename NodeT>
  class IteratorOf {
   public:
    IteratorOf() = default;
    explicit IteratorOf(NodeT* node) : node_(node) {}

    bool atEnd() const { return node_ == nullptr; }
    NodeT* getNode() const { return node_; }
    NodeT& operator*() const { return *node_; }
    NodeT* operator->() const { return node_; }

    IteratorOf& operator++() {
      node_ = Map::successor(node_);
      return *this;
    }

    bool operator==(const IteratorOf& other) const { return node_ == other.node_; }
    bool operator!=(const IteratorOf& other) const { return node_ != other.node_; }

   private:
    NodeT* node_ = nullptr;
  };

  using Iterator = IteratorOf<Node>;
  using ConstIterator = IteratorOf<const Node>;

  // node is the entry for the key, old or new; inserted tells whether the given value was stored.
  struct InsertResult {
    Node* node;
    bool inserted;
  };

  Map() = default;
  Map(const Map&) = delete;
  Map& operator=(const Map&) = delete;
  ~Map() { clear(); }

  Iterator find(const K& key) { return Iterator(findNode(key)); }
  ConstIterator find(const K& key) const { return ConstIterator(findNode(key)); }

  // The walk keeps the last node visited and the side taken from it, so the new node goes into the
  // empty child slot where the search ended.
  InsertResult findOrInsert(const K& key, const V& value) {
    Node* parent = nullptr;
    bool goLeft = false;
    for (Node* node = root_; node;) {
      if (Order::equal(key, node->key)) return {node, false};
      parent = node;
      goLeft = Order::less(key, node->key);
      node = goLeft ? node->left : node->right;
    }
    Node* node = new Node(key, value);
    // The first node becomes the root and is black from the start, so no rebalance is needed.
    if (!parent) {
      node->red = 0;
      root_ = node;
      count_ = 1;
      return {node, true};
    }
    node->parent = parent;
    (goLeft ? parent->left : parent->right) = node;
    ++count_;
    rebalance(node);
    return {node, true};
  }

  // Deletes every node children first.
  void clear() {
    // Example: root R with children A and B. The walk starts at A; A is R's left child and R has a
    // right child, so next is B. After B comes R, and R has no parent, which ends the loop.
    Node* node = firstPostOrder(root_);
    while (node) {
      Node* parent = node->parent;
      Node* next = parent;
      // A left child is followed by its sibling's subtree; a right child, or a left child with no
      // sibling, is followed by the parent. parent is read before the delete because the node's
      // memory goes with it.
      if (parent && parent->left == node && parent->right) next = firstPostOrder(parent->right);
      delete node;
      node = next;
    }
    root_ = nullptr;
    count_ = 0;
  }

  uint32_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Node* getRoot() const { return root_; }

  Iterator begin() { return Iterator(leftmost(root_)); }
  Iterator end() { return Iterator(nullptr); }
  ConstIterator begin() const { return ConstIterator(leftmost(root_)); }
  ConstIterator end() const { return ConstIterator(nullptr); }

 private:
  // Equality is tested at each node before order, so less only picks the side to descend.
  Node* findNode(const K& key) const {
    Node* node = root_;
    while (node && !Order::equal(key, node->key)) {
      node = Order::less(key, node->key) ? node->left : node->right;
    }
    return node;
  }

  template <typename NodeT>
  static NodeT* leftmost(NodeT* node) {
    if (node) {
      while (node->left) node = node->left;
    }
    return node;
  }

  // Without a right subtree it climbs while coming from a right child; the first ancestor reached
  // from its left side is the next key. Past the largest key the climb ends at the root and
  // returns null.
  template <typename NodeT>
  static NodeT* successor(NodeT* node) {
    if (!node) return nullptr;
    if (node->right) return leftmost(node->right);
    while (node->parent && node->parent->right == node) node = node->parent;
    return node->parent;
  }

  // Goes left when it can, else right, until it reaches a leaf: the first node a children-first
  // walk of this subtree visits.
  static Node* firstPostOrder(Node* node) {
    if (!node) return nullptr;
    for (;;) {
      if (node->left) {
        node = node->left;
      } else if (node->right) {
        node = node->right;
      } else {
        return node;
      }
    }
  }

  // Null children count as black, which the uncle checks in rebalance rely on.
  static bool isRed(const Node* node) { return node && node->red; }

  // Example: root 3 (black) with red right child 8; inserting 5 hangs it red under 8. The uncle
  // (3's left) is null, so black, and 5 is an inner child: rotateRight(8) puts 8 under 5. Then 5
  // turns black, 3 red, and rotateLeft(3) leaves 5 as the root over 3 and 8.
  void rebalance(Node* x) {
    while (isRed(x->parent)) {
      Node* p = x->parent;
      // g exists whenever p is red, because the root is always black.
      Node* g = p->parent;
      if (p == g->left) {
        Node* u = g->right;
        if (isRed(u)) {
          p->red = 0;
          u->red = 0;
          g->red = 1;
          x = g;
          continue;
        }
        if (x == p->right) {
          rotateLeft(p);
          x = p;
        }
        x->parent->red = 0;
        x->parent->parent->red = 1;
        rotateRight(x->parent->parent);
      } else {
        Node* u = g->left;
        if (isRed(u)) {
          p->red = 0;
          u->red = 0;
          g->red = 1;
          x = g;
          continue;
        }
        if (x == p->left) {
          rotateRight(p);
          x = p;
        }
        x->parent->red = 0;
        x->parent->parent->red = 1;
        rotateLeft(x->parent->parent);
      }
    }
    // The recolouring of a red uncle can leave the root red; this makes it black again.
    root_->red = 0;
  }

  // node->right must not be null. The pivot takes node's place, node becomes its left child, and
  // the pivot's old left subtree moves to node's right, so key order is kept.
  void rotateLeft(Node* node) {
    Node* pivot = node->right;
    node->right = pivot->left;
    if (pivot->left) pivot->left->parent = node;
    replaceChild(node, pivot);
    pivot->left = node;
    node->parent = pivot;
  }

  // The mirror of rotateLeft: node->left must not be null.
  void rotateRight(Node* node) {
    Node* pivot = node->left;
    node->left = pivot->right;
    if (pivot->right) pivot->right->parent = node;
    replaceChild(node, pivot);
    pivot->right = node;
    node->parent = pivot;
  }

  // Puts replacement where node hangs (or at the root).
  void replaceChild(Node* node, Node* replacement) {
    Node* parent = node->parent;
    replacement->parent = parent;
    if (!parent) {
      root_ = replacement;
    } else if (parent->left == node) {
      parent->left = replacement;
    } else {
      parent->right = replacement;
    }
  }

  Node* root_ = nullptr;
  uint32_t count_ = 0;
};

}  // namespace yvo
