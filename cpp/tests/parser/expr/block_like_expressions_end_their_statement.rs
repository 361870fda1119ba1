{ { 1 } - 1 }

{ if a {} (x) }

{ m! {} [1] }

{ 'a: loop {} x }

{ x; ; y }

match x { A => {} B => 2, }

match x { A => {} -1 => 2 }
