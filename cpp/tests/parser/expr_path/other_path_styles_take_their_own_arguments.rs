a::<T>::b

a<T>

a(T)
