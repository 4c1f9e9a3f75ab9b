#pragma once
// Tuple: the immutable pair (and triple) of the name model; a format's entries are pairs of a
// pattern and the parts that fill it.
#include <utility>

namespace game::RandomGenerator::Scripts {

template <class... T>
class Tuple;

template <class T1, class T2>
class Tuple<T1, T2> {
  public:
    Tuple(T1 item1, T2 item2) : m_item1(std::move(item1)), m_item2(std::move(item2)) {}

    const T1& Item1() const { return m_item1; }
    const T2& Item2() const { return m_item2; }

  private:
    T1 m_item1;
    T2 m_item2;
};

template <class T1, class T2, class T3>
class Tuple<T1, T2, T3> {
  public:
    Tuple(T1 item1, T2 item2, T3 item3)
        : m_item1(std::move(item1)), m_item2(std::move(item2)), m_item3(std::move(item3)) {}

    const T1& Item1() const { return m_item1; }
    const T2& Item2() const { return m_item2; }
    const T3& Item3() const { return m_item3; }

  private:
    T1 m_item1;
    T2 m_item2;
    T3 m_item3;
};

}  // namespace game::RandomGenerator::Scripts
