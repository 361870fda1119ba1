A<'a>

A<3>

A<-1>

A<true>

A<⟦ 3 ⟧>

// The lookahead sees through every invisible group around a const argument.
A<⟦ ⟦ 3 ⟧ ⟧>

A<⟦'a⟧>

A<N>

A<Item = T>

A<Item<'a> = T>

A<N = 3>

A<Item: Clone>

A<Item<T>: Clone>

// A name with arguments that turns out to be a type gets its path built around it.
A<B<C>::D>

A<B<C> + Send>

A<'a + Tr>

A<>

A<T,>
